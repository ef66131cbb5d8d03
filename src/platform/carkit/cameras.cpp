#include "platform/carkit/cameras.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace zv {

namespace {

float YawOf(const Quat& q) {
  const Vec3 f = q * kVecForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

Quat LookRotation(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = glm::degrees(std::atan2(-d.y, flat));
  return EulerToQuat({pitch, yaw, 0});
}

// The widest screen the game is laid out for (21:9 phones held sideways).
constexpr float kWidestAspect = 2.4f;

// How far the near plane's corners stand from the eye: a sphere of at least this radius
// keeps the whole near plane out of a wall, so a wall beside the view is never cut open.
float NearPlaneReach(const GameObject& object) {
  const Camera* c = object.GetComponent<Camera>();
  if (!c || c->orthographic) return 0;
  const float half_h = std::tan(glm::radians(c->field_of_view) * 0.5f);
  return c->near_clip * std::sqrt(1 + half_h * half_h * (1 + kWidestAspect * kWidestAspect));
}

// How far from `focus` toward `eye` a sphere of `radius` gets before a collider stops it
// (a little short of the contact); the whole way when nothing is in between.
float ClearDistance(Engine& engine, const Vec3& focus, const Vec3& eye, float radius,
                    const GameObject* followed) {
  const Vec3 d = eye - focus;
  const float wanted = glm::length(d);
  PhysicsWorld* world = PhysicsWorld::Of(engine);
  if (!world || wanted < 1e-3f) return wanted;
  const RigidBody* skip = followed ? followed->GetComponent<RigidBody>() : nullptr;
  RaycastHit hit;
  if (!world->SphereCast(focus, radius, d, wanted, &hit, kAllLayers, skip)) return wanted;
  return std::max(hit.distance - 0.05f, 0.0f);
}

}  // namespace

Vec3 VehicleCamera::Desired(Quat* rotation) const {
  GameObject* car = target.get();
  if (view_index > 0 && view_index <= view_count()) {
    if (GameObject* p = switch_points[static_cast<size_t>(view_index - 1)].get()) {
      *rotation = p->transform().rotation();
      return p->transform().position();
    }
  }
  const Vec3 at = car->transform().position();
  const Quat heading = EulerToQuat({0, YawOf(car->transform().rotation()) + look_yaw, 0});
  // The look turns the view about the car on a sphere through the plain follow point.
  const float reach = std::sqrt(follow_distance * follow_distance + follow_height * follow_height);
  const float rise = glm::radians(
      Clamp(glm::degrees(std::atan2(follow_height, follow_distance)) + look_pitch, -5.0f, 75.0f));
  const Vec3 focus = at + kVecUp * 1.0f;
  Vec3 eye =
      at + (heading * -kVecForward) * (reach * std::cos(rise)) + kVecUp * (reach * std::sin(rise));
  eye = PulledIn(focus, eye);
  *rotation = LookRotation(eye, focus);
  return eye;
}

Vec3 VehicleCamera::PulledIn(const Vec3& focus, const Vec3& eye) const {
  const float radius = std::max(collision_radius, NearPlaneReach(*gameObject()));
  const float clear = ClearDistance(engine(), focus, eye, radius, target.get());
  return focus + (eye - focus) * (clear / std::max(glm::length(eye - focus), 1e-3f));
}

void VehicleCamera::Snap() {
  if (!target) return;
  Quat r;
  const Vec3 p = Desired(&r);
  transform().set_position(p);
  transform().set_rotation(r);
}

void VehicleCamera::LateUpdate() {
  if (!target) return;
  Quat r;
  const Vec3 p = Desired(&r);
  if (view_index != 0) {
    transform().set_position(p);
    transform().set_rotation(r);
    return;
  }
  const float t = 1.0f - std::exp(-follow_sharpness * delta_time());
  // The eased eye cuts corners between two clear places, so it is cleared again.
  const Vec3 eye =
      PulledIn(target->transform().position() + kVecUp * 1.0f, Lerp(transform().position(), p, t));
  transform().set_position(eye);
  transform().set_rotation(LookRotation(eye, target->transform().position() + kVecUp * 1.0f));
}

void PlayerCamera::OrbitBy(float yaw_degrees, float pitch_degrees) {
  yaw = WrapDegrees(yaw + yaw_degrees);
  pitch = Clamp(pitch + pitch_degrees, -30.0f, 70.0f);
}

void PlayerCamera::Start() {
  if (GameObject* t = target.get()) yaw = YawOf(t->transform().rotation());
  Snap();
}

void PlayerCamera::Snap() { Place(true); }

// A wall pulls the camera in at once; once clear it goes back out over a moment, so a
// post passing between the camera and the player does not make the view jump back and forth.
void PlayerCamera::Place(bool snap) {
  GameObject* t = target.get();
  if (!t) return;
  const Vec3 focus = t->transform().position() + kVecUp * focus_height;
  const Vec3 dir = EulerToQuat({pitch, yaw, 0}) * kVecForward;
  const float radius = std::max(collision_radius, NearPlaneReach(*gameObject()));
  const float clear = ClearDistance(engine(), focus, focus - dir * distance, radius, t);
  const float out = snap ? distance : current_distance_ + 4.0f * delta_time();
  current_distance_ = std::min({clear, distance, out});
  const Vec3 eye = focus - dir * current_distance_;
  transform().set_position(eye);
  transform().set_rotation(LookRotation(eye, focus));
}

void PlayerCamera::LateUpdate() { Place(false); }

}  // namespace zv
