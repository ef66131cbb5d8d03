// Drop_object: a dropped part lying in the city. When the player (on foot or in the car)
// reaches it, it unlocks its tuning item through the garage, leaves its pickup sound behind
// and is gone. Identifiers 1..6: wheel sets 3, 4, 5, spoilers 2, 3, wheel set 6.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv::game {

class Drop_object : public Component {
 public:
  static constexpr const char* kTypeName = "Drop_object";
  const FieldTable* readable_fields() const override;

  ObjectRef GarageControllerScene;
  int32_t idetificator = 0;
  PrefabRef ring_sound_destroy;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  // What entering the trigger does, given the entering object (the body's object for a car).
  void TriggerEnter(GameObject& other);
};

}  // namespace zv::game
