/*
 * Limits a finger's offset to length 1, zeroes it inside the dead zone and reports it under the
 * object's name; Drag reports only changes, Lift once a hold.
 */
#include "platform/ui/ui_joystick.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zv {

void UiJoystick::Drag(Vec2 offset) {
  const float len = glm::length(offset);
  Vec2 v = len > 1.0f ? offset / len : offset;
  if (glm::length(v) < dead_zone) v = {0, 0};
  held_ = true;
  if (v == value_) return;
  value_ = v;
  engine().input().SetTouch(gameObject()->name(), v);
}

void UiJoystick::Lift() {
  if (!held_) return;
  held_ = false;
  value_ = {0, 0};
  engine().input().SetTouch(gameObject()->name(), {0, 0});
}

}  // namespace zv
