// An on-screen stick: a finger dragged inside it holds two named input controls with the
// offset from its centre, -1..1 on each axis (x right, y up); lifting the finger holds them
// at 0 and releases them.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class UiJoystick : public Component {
 public:
  static constexpr const char* kTypeName = "UiJoystick";
  std::string control_x = "move_x";
  std::string control_y = "move_y";
  float dead_zone = 0.12f;
  Vec2 value() const { return value_; }
  bool held() const { return held_; }

  // Called by the interface with the finger's offset as a share of the stick's radius.
  void Drag(Vec2 offset);
  void Lift();

 private:
  Vec2 value_{0, 0};
  bool held_ = false;
};

}  // namespace zv
