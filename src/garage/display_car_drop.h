// Brings the garage's display car back down onto the floor after each hop: while it stands
// above the floor it falls under gravity, and lands at the floor's height.
#pragma once

#include "platform/engine/component.h"

namespace zv::game {

class DisplayCarDrop : public Component {
 public:
  static constexpr const char* kTypeName = "DisplayCarDrop";
  const FieldTable* readable_fields() const override;
  static constexpr float kGravity = 9.81f;

  float floor_height = 0;  // world height the car rests at
  float fall_speed = 0;

  void Update() override;
};

}  // namespace zv::game
