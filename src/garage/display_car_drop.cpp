/*
 * Each frame adds gravity to the fall speed, then moves the car down by that speed, stopping at
 * the floor.
 */
#include "garage/display_car_drop.h"

#include "platform/engine/readable_fields.h"
#include "platform/engine/transform.h"

namespace zv::game {

void DisplayCarDrop::Update() {
  Vec3 p = transform().position();
  if (p.y <= floor_height) {
    fall_speed = 0;
    return;
  }
  fall_speed += kGravity * delta_time();
  p.y -= fall_speed * delta_time();
  // Landing exactly on the floor lets the next frame's check clear the fall speed.
  if (p.y < floor_height) p.y = floor_height;
  transform().set_position(p);
}

const FieldTable* DisplayCarDrop::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(DisplayCarDrop, floor_height),
      ZV_FIELD(DisplayCarDrop, fall_speed),
  };
  return &kFields;
}

}  // namespace zv::game
