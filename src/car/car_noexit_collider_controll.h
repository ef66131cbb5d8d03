// No-exit zones: while the car is in one (a bridge, a tunnel), the player may not get out.
// The zone is a trigger volume; its physics layer decides which bodies it sees.
#pragma once

#include "platform/engine/component.h"

namespace zv::game {

class Car_noexit_collider_controll : public Component {
 public:
  static constexpr const char* kTypeName = "Car_noexit_collider_controll";
  const FieldTable* readable_fields() const override;
  // Read by the vehicle view: the get-out button shows only while this is true.
  static inline bool outcat_possible = false;

  void Start() override { outcat_possible = true; }
  void OnTriggerEnter(Collider&) override { outcat_possible = false; }
  void OnTriggerExit(Collider&) override { outcat_possible = true; }
};

}  // namespace zv::game
