// Exhaust_Gas_control: the car's ordinary exhaust smoke shows while the player is in the car,
// checked every 0.3 s.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv::game {

class Exhaust_Gas_control : public Component {
 public:
  static constexpr const char* kTypeName = "Exhaust_Gas_control";
  const FieldTable* readable_fields() const override;
  ObjectRef normalExhaustGas1;

  void Start() override;
  Routine Exhaust_work();
};

}  // namespace zv::game
