// A wheel of a car-kit car: where its suspension is mounted (the object's position in the
// car), its radius and its suspension travel. The car controller turns it into a ray-cast
// wheel; `suspension_distance` may change at run time and takes effect on the next step.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv {

class WheelCollider : public Component {
 public:
  static constexpr const char* kTypeName = "WheelCollider";

  float suspension_distance = 0.36f;  // metres of travel below the mount
  float radius = 0.34f;
  bool steers = false;  // front wheels
  bool drives = true;
  bool handbrake = false;  // rear wheels lock under the handbrake
  ObjectRef wheel_model;   // the visible wheel, placed and spun each frame

  // Filled by the car controller after each step.
  bool is_grounded = false;
  float compression = 0;  // 0 fully extended .. 1 fully compressed
};

}  // namespace zv
