/*
 * Turns a figure toward a given move vector at a limited rate and passes the vector's flat length
 * to its animator. Start looks up the parameter ids that Move uses.
 */
#include "platform/carkit/character_mover.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zv {

void CharacterMover::Start() {
  animator_ = gameObject()->GetComponent<Animator>();
  if (animator_) {
    walk_id_ = animator_->ParamId(walk_flag);
    speed_id_ = animator_->ParamId(kSpeedParam);
  }
}

void CharacterMover::Move(Vec3 move, bool /*crouch*/, bool /*jump*/) {
  if (!IsActiveAndEnabled()) return;
  const Vec2 flat{move.x, move.z};
  // A NaN or infinite vector counts as standing, so it never reaches the rotation.
  speed_ = std::isfinite(flat.x) && std::isfinite(flat.y) ? glm::length(flat) : 0;
  if (animator_) {
    animator_->SetBool(walk_id_, speed_ >= kStandBelow);
    animator_->SetFloat(speed_id_, speed_);
  }
  if (speed_ < kStandBelow) return;
  const float want = glm::degrees(std::atan2(flat.x, flat.y));
  const float now = transform().euler_angles().y;
  // Wraps the difference to the shorter way round: from -170 to 170 gives 880, then 160, then -20
  // instead of 340.
  float diff = std::fmod(want - now + 540.0f, 360.0f) - 180.0f;
  const float step = turn_speed * delta_time();
  if (std::abs(diff) > step) diff = diff > 0 ? step : -step;
  transform().set_euler_angles({0, now + diff, 0});
}

}  // namespace zv
