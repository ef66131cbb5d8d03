/*
 * Steers a walking body by setting its velocity once per physics step. A ray down from inside the
 * capsule finds the ground, the move input is turned into a wanted velocity along the camera's
 * heading, and the body's flat speed moves toward it at a limited rate. Vertical speed comes from
 * a height spring while grounded and is left to the physics in the air.
 */
#include "platform/carkit/character_control.h"

#include <cmath>

#include "platform/carkit/driving_bridge.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {
constexpr float kSpringRate = 14.0f;    // m/s of vertical speed per metre of height error
constexpr float kSnapDistance = 0.35f;  // how far below the feet the ground still holds them
}  // namespace

void CharacterControl::Awake() { body_ = gameObject()->GetComponent<RigidBody>(); }

Vec2 CharacterControl::ReadMove(bool* wants_jump) {
  DrivingBridge* bridge = DrivingBridge::current();
  const Vec2 m = move_input;
  // Taking the jump clears it at the bridge even when the body is in the air, so such a request is
  // lost, not kept for landing.
  if (bridge && bridge->TakeJump()) *wants_jump = true;
  const float len = glm::length(m);
  // Only longer vectors are cut to length 1, so a diagonal (1, 1) is no faster than straight
  // ahead, while a half-pushed stick keeps its 0.5.
  return len > 1 ? m / len : m;
}

void CharacterControl::FixedUpdate() {
  if (!body_ || !body_->enabled()) return;
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world) return;
  const float dt = delta_time();
  bool wants_jump = false;
  const Vec2 move = ReadMove(&wants_jump);

  // Ground under the feet, seen from inside the capsule.
  const Vec3 feet = transform().position();
  const Vec3 origin = feet + kVecUp * (step_height + 0.3f);
  RaycastHit hit;
  // With a step height of 0.4 the ray starts 0.7 above the feet and is 1.05 long, so it ends 0.35
  // below them.
  const float reach = step_height + 0.3f + kSnapDistance;
  const bool ground = world->Raycast(origin, -kVecUp, reach, &hit, kAllLayers, body_) &&
                      hit.normal.y >= std::cos(glm::radians(max_slope));
  // A jump sets this to 0.3 s; without it the next step's ray would still reach the ground and the
  // spring would overwrite the jump speed.
  airborne_lock_ = std::max(0.0f, airborne_lock_ - dt);
  grounded_ = ground && airborne_lock_ <= 0;

  // Wanted horizontal velocity, relative to the camera's heading.
  float heading = 0;
  if (GameObject* cam = camera.get()) {
    const Vec3 f = cam->transform().forward();
    heading = std::atan2(f.x, f.z);
  }
  const Vec3 fwd{std::sin(heading), 0, std::cos(heading)};
  const Vec3 right{fwd.z, 0, -fwd.x};
  const float speed = (run || glm::length(move) > 0.75f) ? run_speed : walk_speed;
  const Vec3 want = (fwd * move.y + right * move.x) * speed;

  Vec3 v = body_->velocity();
  const Vec3 flat{v.x, 0, v.z};
  const float accel = acceleration * (grounded_ ? 1.0f : air_control);
  const Vec3 new_flat = MoveTowards(flat, want, accel * dt);
  float vy = v.y;
  if (grounded_) {
    // Ground 0.1 m above the feet gives 1.4 m/s upward; the limit of 6 is reached at about 0.43 m.
    vy = Clamp((hit.point.y - feet.y) * kSpringRate, -6.0f, 6.0f);
    if (wants_jump) {
      vy = jump_speed;
      airborne_lock_ = 0.3f;
      grounded_ = false;
      ++jumps_;
    }
  }
  body_->set_velocity({new_flat.x, vy, new_flat.z});

  // Face where the character goes.
  if (glm::length(want) > 0.1f) {
    const float yaw = glm::degrees(std::atan2(want.x, want.z));
    const Quat target = EulerToQuat({0, yaw, 0});
    body_->MoveRotation(RotateTowards(transform().rotation(), target, turn_speed * dt));
  }
}

}  // namespace zv
