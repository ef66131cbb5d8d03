// The player on foot: an upright capsule body that floats on a short spring above the ground,
// so it climbs kerbs and steps, keeps to slopes without sliding, and never sticks to walls.
// It walks or runs toward its move input (relative to the camera's heading), turns to face
// where it goes, and jumps once per jump request. Needs a RigidBody and a CapsuleCollider on
// its object; its transform's origin is at the feet.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

class RigidBody;

class CharacterControl : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterControl";

  float walk_speed = 2.2f;
  float run_speed = 5.5f;
  float acceleration = 25.0f;  // m/s^2 toward the wanted velocity on the ground
  float air_control = 0.3f;
  float turn_speed = 540.0f;  // degrees per second
  float jump_speed = 5.0f;
  float step_height = 0.4f;  // the capsule's bottom stands this far above the feet
  float max_slope = 50.0f;   // degrees; steeper ground does not hold the character
  ObjectRef camera;          // headings are taken from it; world axes without one

  // The walking stick, -1..1 on each axis; y is forward.
  Vec2 move_input{0, 0};
  bool run = false;

  bool grounded() const { return grounded_; }
  int jumps() const { return jumps_; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  Vec2 ReadMove(bool* wants_jump);

  RigidBody* body_ = nullptr;
  bool grounded_ = false;
  float airborne_lock_ = 0;  // after a jump the spring lets go for a moment
  int jumps_ = 0;
};

}  // namespace zv
