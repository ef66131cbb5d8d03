// The kit's character mover for figures steered by something else (a navigation agent): it
// turns the figure toward its move vector and plays its walk at the vector's speed, and
// stands it still for a zero vector. It moves nothing itself. Disabled, it does nothing.
// The figure's animator reads the walk as a flag (raised while moving) and a speed (the move
// vector's length), both set every move.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class Animator;

class CharacterMover : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterMover";
  static constexpr float kStandBelow = 0.05f;  // m/s

  float turn_speed = 360;  // degrees per second
  // The walk's flag on the figure's animator, raised while the figure moves.
  const char* walk_flag = "walking";
  static constexpr const char* kSpeedParam = "speed";

  void Move(Vec3 move, bool crouch, bool jump);
  float speed() const { return speed_; }

  void Start() override;

 private:
  Animator* animator_ = nullptr;
  int walk_id_ = -1;  // the animator's ids for the walk flag and the speed
  int speed_id_ = -1;
  float speed_ = 0;
};

}  // namespace zv
