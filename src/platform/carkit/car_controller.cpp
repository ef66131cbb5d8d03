/*
 * Runs a car on Bullet's raycast vehicle. Each fixed step checks that the vehicle stands on the
 * body's current chassis, picks the inputs from the AI, the driving bridge or neither, and turns
 * them into wheel forces, brakes, steering and body drag. LateUpdate then carries contact,
 * compression and pose back to the wheel colliders and visible wheels. The Bullet side hangs off
 * vehicle_, which is empty until the first successful build and is replaced when the chassis
 * changes, so code outside the fixed step checks it first.
 */
#include "platform/carkit/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/car_vehicle.h"
#include "platform/carkit/driving_bridge.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_proxy.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {

constexpr float kForcePerPowerUnit = 40.0f;  // newtons of drive per kit unit, at low speed
constexpr float kPowerKneeSpeed = 12.0f;     // m/s; above it the drive force falls as 1/v
constexpr float kDragCoefficient = 0.42f;    // 0.5 * rho * Cd * A
constexpr float kDownforceCoefficient = 0.3f;
constexpr float kRollingDeceleration = 0.35f;  // m/s^2 with the throttle released
constexpr float kGrip = 1.7f;                  // the tyres' friction slip
constexpr float kHandbrakeGrip = 0.75f;
constexpr float kTractionShare = 0.85f;  // drive force kept below this share of the grip
constexpr float kZetaCompression = 0.45f;
constexpr float kZetaRelaxation = 0.6f;

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::OnDestroy() { vehicle_.reset(); }

void CarController::OnActiveAndEnabledChanged() {
  const bool shown = gameObject()->activeInHierarchy();
  if (shown == shown_) return;  // only enabled or disabled
  shown_ = shown;
  if (!vehicle_ || !vehicle_->bullet || !vehicle_->vehicle) return;
  btRaycastVehicle* v = vehicle_->vehicle.get();
  // Removed on both paths: showing a car whose action is already in the world must not add it
  // twice, or it would be updated twice per step.
  vehicle_->bullet->removeAction(v);
  if (!shown) return;
  // A car shown again starts at rest, not with the throttle, steering and wheel forces it had when
  // hidden.
  throttle_ = steer_ = steer_target_ = 0;
  handbrake_ = boost_ = false;
  ai_throttle_ = ai_steer_ = 0;
  ai_handbrake_ = false;
  for (int i = 0; i < v->getNumWheels(); ++i) {
    btWheelInfo& w = v->getWheelInfo(i);
    w.m_steering = 0;
    w.m_engineForce = 0;
    w.m_brake = 0;
    w.m_deltaRotation = 0;
  }
  v->resetSuspension();
  vehicle_->bullet->addAction(v);
}

float CarController::forward_speed_kmh() const {
  if (!vehicle_ || !vehicle_->chassis) return 0;
  const btRigidBody& c = *vehicle_->chassis;
  // Column 2 is the body's z axis, the forward axis given to setCoordinateSystem. The result is
  // signed: rolling back at 10 m/s reads -36.
  const btVector3 fwd = c.getWorldTransform().getBasis().getColumn(2);
  return c.getInterpolationLinearVelocity().dot(fwd) * 3.6f;
}

float CarController::speed_kmh() const {
  if (!vehicle_ || !vehicle_->chassis) return 0;
  // The velocity the body moved with in the last step; the plain velocity also holds the
  // wheels' impulses for the next one (a resting car would read 0.35 km/h).
  return vehicle_->chassis->getInterpolationLinearVelocity().length() * 3.6f;
}

// The values hold until the next call, and ReadInputs uses them only while ai_input is set.
void CarController::SetInputs(float throttle, float steer, bool handbrake) {
  ai_throttle_ = Clamp(throttle, -1.0f, 1.0f);
  ai_steer_ = Clamp(steer, -1.0f, 1.0f);
  ai_handbrake_ = handbrake;
}

// Null until a vehicle is built. The controller keeps ownership, and a rebuild ends the pointer's
// life, so fetch it again rather than store it.
const btRaycastVehicle* CarController::bullet_vehicle() const {
  return vehicle_ ? vehicle_->vehicle.get() : nullptr;
}

int CarController::grounded_wheels() const {
  int n = 0;
  if (vehicle_) {
    // The flags are those LateUpdate last wrote, so a sleeping car keeps its count.
    for (const auto& w : vehicle_->wheels) n += (w && w->is_grounded) ? 1 : 0;
  }
  return n;
}

void CarController::Start() { EnsureVehicle(); }

// False when the body, the world or the Bullet body is absent; FixedUpdate simply tries again next
// step. The chassis is read after SyncBody and compared with the stored one, since a vehicle on a
// replaced chassis would hold a stale pointer.
bool CarController::EnsureVehicle() {
  auto* body = gameObject()->GetComponent<RigidBody>();
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!body || !world) return false;
  world->SyncBody(*body);
  btRigidBody* chassis = body->bullet_body();
  if (!chassis) return false;
  if (vehicle_ && vehicle_->chassis == chassis) return true;

  // First use, or the world rebuilt the body: build the vehicle on the current chassis.
  vehicle_.reset();
  auto v = std::make_unique<CarVehicle>();
  v->world = world;
  v->bullet = world->bullet_world();
  v->chassis = chassis;
  v->body = body;
  v->raycaster = std::make_unique<CarRaycaster>(v->bullet, chassis, &wheel_layer_mask);
  v->vehicle = std::make_unique<SleepyRaycastVehicle>(v->tuning, chassis, v->raycaster.get());
  v->vehicle->setCoordinateSystem(0, 1, 2);
  chassis->setSleepingThresholds(0.3f, 0.3f);
  for (WheelCollider* w : gameObject()->GetComponentsInChildren<WheelCollider>()) {
    const Vec3 mount = transform().InverseTransformPoint(w->transform().position());
    v->vehicle->addWheel(ToBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                         w->suspension_distance, w->radius, v->tuning, w->steers);
    // Added in step with addWheel, so wheels[i] and getWheelInfo(i) are the same wheel.
    // ApplyWheels and LateUpdate index both by i.
    v->wheels.emplace_back(w);
  }
  v->bullet->addAction(v->vehicle.get());
  vehicle_ = std::move(v);
  return true;
}

void CarController::ReadInputs() {
  DrivingBridge* bridge = DrivingBridge::current();
  const bool driven = player_input && bridge && bridge->in_car();
  float target = 0;
  if (ai_input) {
    throttle_ = ai_throttle_;
    target = ai_steer_;
    handbrake_ = ai_handbrake_;
    boost_ = false;
  } else if (!driven) {
    // With nobody driving, the car parks itself on the handbrake and its steering runs back to
    // centre.
    throttle_ = 0;
    handbrake_ = true;
    boost_ = false;
  } else {
    // Forward wins when both pedals are pressed.
    throttle_ = bridge->accel_forward() != 0 ? bridge->accel_forward() : bridge->accel_back();
    target = bridge->steer_amount();
    handbrake_ = bridge->handbrake();
    boost_ = bridge->boost();
  }
  throttle_ = Clamp(throttle_, -1.0f, 1.0f);
  steer_target_ = Clamp(target, -1.0f, 1.0f);
  steer_ = MoveTowards(steer_, steer_target_, kSteerStepPerFixedStep);
}

void CarController::ApplyWheels(float dt) {
  btRaycastVehicle& v = *vehicle_->vehicle;
  btRigidBody& c = *vehicle_->chassis;
  // Bullet gives an immovable body an inverse mass of 0, which must not be divided by.
  const float mass = c.getInvMass() > 0 ? 1.0f / c.getInvMass() : 1000.0f;
  const float v_fwd = forward_speed_kmh() / 3.6f;
  const float speed = std::abs(v_fwd);
  const int n = v.getNumWheels();
  // Bullet's brake value is an impulse per substep, not a force, so the braking below is scaled by
  // the substep's length.
  const float substep = dt / static_cast<float>(std::max(1, vehicle_->world->substeps()));
  int driven_wheels = 0;
  for (const auto& w : vehicle_->wheels) driven_wheels += (w && w->drives) ? 1 : 0;
  driven_wheels = std::max(driven_wheels, 1);

  // Drive force: constant up to the knee speed, then power-limited, faded out at the limit.
  float drive = 0, brake_decel = 0;
  const float vmax_fwd = max_forward_speed_kmh / 3.6f;
  const float vmax_rev = max_reverse_speed_kmh / 3.6f;
  const float f0 = std::max(engine_power, 0.0f) * kForcePerPowerUnit * (boost_ ? 1.3f : 1.0f);
  // Full force up to 12 m/s, half of it at 24. The 0.1 floor avoids dividing by zero at rest.
  const float power_limited = f0 * std::min(1.0f, kPowerKneeSpeed / std::max(speed, 0.1f));
  // Throttle against the motion brakes until the car is within 1 m/s of rest, then drives the
  // other way. The drive fades over the last 1.5 m/s: 0.75 m/s below the limit leaves half.
  if (throttle_ > 0) {
    if (v_fwd < -1.0f)
      brake_decel = brake_deceleration * throttle_;
    else
      drive = throttle_ * power_limited * Clamp((vmax_fwd - v_fwd) / 1.5f, 0.0f, 1.0f);
  } else if (throttle_ < 0) {
    if (v_fwd > 1.0f)
      brake_decel = brake_deceleration * -throttle_;
    else
      drive = throttle_ * power_limited * Clamp((vmax_rev + v_fwd) / 1.5f, 0.0f, 1.0f);
  } else {
    brake_decel = speed < 0.6f ? 3.0f : kRollingDeceleration;  // hold still at rest
  }
  if (v_fwd > vmax_fwd + 1.0f) brake_decel = std::max(brake_decel, 3.0f);  // boost ended

  // The steering limit narrows with speed, in reverse too: at 25 m/s it is halfway between the two
  // angles.
  const float steer_max = Lerp(max_steer_angle, high_speed_steer_angle, speed / 50.0f);
  const float steer_rad = glm::radians(steer_ * steer_max);

  for (int i = 0; i < n; ++i) {
    WheelCollider* w = vehicle_->wheels[static_cast<size_t>(i)].get();
    btWheelInfo& info = v.getWheelInfo(i);
    const float travel = std::max(w ? w->suspension_distance : 0.3f, 0.05f);
    const float sag = std::min(0.5f * travel, 0.12f);
    // Bullet multiplies stiffness by the chassis mass, so the car settles by `sag` whatever it
    // weighs. Four wheels with 0.36 m travel give a sag of 0.12 and k of about 20.4. Omega / 2 is
    // then critical damping per wheel, and the zeta factors take a share of it.
    const float k = 9.81f / (static_cast<float>(n) * sag);
    const float omega = std::sqrt(static_cast<float>(n) * k);
    info.m_suspensionRestLength1 = travel;
    info.m_maxSuspensionTravelCm = travel * 100.0f;
    info.m_suspensionStiffness = k;
    info.m_wheelsDampingCompression = kZetaCompression * omega / 2.0f;
    info.m_wheelsDampingRelaxation = kZetaRelaxation * omega / 2.0f;
    info.m_maxSuspensionForce = 1e6f;
    info.m_rollInfluence = 0.12f;
    const bool locked = handbrake_ && w && w->handbrake;
    info.m_frictionSlip = locked ? kHandbrakeGrip : kGrip;

    float force = (w && w->drives) ? drive / static_cast<float>(driven_wheels) : 0.0f;
    // Traction control: never more than the tyre can take, so launches do not spin out.
    const float grip_force = kTractionShare * info.m_frictionSlip * info.m_wheelsSuspensionForce;
    // With 3000 N on the wheel and full grip the cap is 0.85 * 1.7 * 3000 = 4335 N. A wheel in the
    // air has no load to measure against and is left alone.
    if (info.m_raycastInfo.m_isInContact) force = Clamp(force, -grip_force, grip_force);
    float brake_impulse = brake_decel * mass / static_cast<float>(n) * substep;
    // A locked wheel brakes with at least its share of 14 m/s^2, even when the throttle asks for
    // no braking.
    if (locked) brake_impulse = std::max(brake_impulse, 14.0f * mass / n * substep);
    if (force != 0 && !locked) brake_impulse = 0;
    // btRaycastVehicle heeds a wheel's brake only while its engine force is zero, so a locked
    // wheel must get no drive.
    v.applyEngineForce(locked ? 0.0f : force, i);
    v.setBrake(brake_impulse, i);
    v.setSteeringValue(w && w->steers ? steer_rad : 0.0f, i);
  }
}

void CarController::ApplyBodyForces() {
  btRigidBody& c = *vehicle_->chassis;
  const btVector3 vel = c.getLinearVelocity();
  const float speed = vel.length();
  if (speed < 0.01f) return;
  const btVector3 up = c.getWorldTransform().getBasis().getColumn(1);
  // Both grow with the square of speed: at 20 m/s, 168 N of drag and 120 N pressing along the
  // car's own down axis.
  c.applyCentralForce(-vel * (kDragCoefficient * speed) -
                      up * (kDownforceCoefficient * speed * speed));
}

void CarController::FixedUpdate() {
  if (!EnsureVehicle()) return;
  ReadInputs();
  btRigidBody& c = *vehicle_->chassis;
  // Input has to wake a sleeping chassis. A parked car's handbrake counts only above 1 km/h;
  // otherwise it would keep the car awake for good.
  if (throttle_ != 0 || steer_ != steer_target_ || (handbrake_ && speed_kmh() > 1)) c.activate();
  if (!c.isActive()) return;
  ApplyWheels(delta_time());
  ApplyBodyForces();
}

void CarController::LateUpdate() {
  // A sleeping car keeps its wheels (and their contact flags) as they were.
  if (!vehicle_ || !vehicle_->chassis->isActive()) return;
  btRaycastVehicle& v = *vehicle_->vehicle;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    WheelCollider* w = vehicle_->wheels[static_cast<size_t>(i)].get();
    if (!w) continue;
    const btWheelInfo& info = v.getWheelInfo(i);
    w->is_grounded = info.m_raycastInfo.m_isInContact;
    const float travel = std::max(info.m_suspensionRestLength1, 1e-3f);
    // 0 is fully extended, 1 fully compressed: a length of 0.27 on 0.36 of travel gives 0.25.
    w->compression = Clamp01(1.0f - info.m_raycastInfo.m_suspensionLength / travel);
    if (GameObject* model = w->wheel_model.get()) {
      // Refreshes m_worldTransform, read just below, from the chassis's current pose; false means
      // not the interpolated one.
      v.updateWheelTransform(i, false);
      const btTransform& t = v.getWheelInfo(i).m_worldTransform;
      model->transform().set_position(ToVec(t.getOrigin()));
      model->transform().set_rotation(ToQuat(t.getRotation()));
    }
  }
}

}  // namespace zv
