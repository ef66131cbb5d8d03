// BrakeLights: the car's tail-lamps glow brighter while it brakes, that is while the pedal
// or the handbrake works against the way the car is moving. Sits on a car-kit car and
// recolours the lamps' material, which no other renderer shares.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"

namespace zv::game {

class BrakeLights : public Component {
 public:
  static constexpr const char* kTypeName = "BrakeLights";
  const FieldTable* readable_fields() const override;
  MaterialPtr lamps;
  Color dim{0.42f, 0.03f, 0.03f, 1};
  Color bright{1.0f, 0.16f, 0.12f, 1};
  float dim_emission = 0.5f;
  float bright_emission = 1.0f;

  bool braking = false;  // the lamps show the brake; written here, read by the console

  void LateUpdate() override;
};

}  // namespace zv::game
