// The car kit's two cameras. VehicleCamera follows the car and is enabled exactly while the
// player drives; PlayerCamera follows its target on foot.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv {

class VehicleCamera : public Component {
 public:
  static constexpr const char* kTypeName = "VehicleCamera";
  ObjectRef target;   // the car
  int view_index = 0;  // 0 the follow view; 1..N the switch points
};

class PlayerCamera : public Component {
 public:
  static constexpr const char* kTypeName = "PlayerCamera";
  ObjectRef target;  // the character followed on foot
};

}  // namespace zv
