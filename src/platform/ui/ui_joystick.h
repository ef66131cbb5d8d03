// An on-screen stick: a finger dragged inside it reports the offset from its centre, -1..1
// on each axis (x right, y up), as the touch control of the stick's name; lifting the finger
// reports 0. The input controls that take the stick as a source follow it.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class UiJoystick : public Component {
 public:
  static constexpr const char* kTypeName = "UiJoystick";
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
