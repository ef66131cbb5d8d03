// Prompts_trigger_controller: a trigger volume that raises one of the first two prompts the
// first time the walking player stands in it. Number 1 raises the first-start prompt (0),
// number 2 the first-time-near-the-car prompt (1); each is marked seen in the store and the
// trigger removes itself, then and on every later start.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace zv::game {

class Prompts_trigger_controller : public Component {
 public:
  static constexpr const char* kTypeName = "Prompts_trigger_controller";
  const FieldTable* readable_fields() const override;

  int32_t prompt_nomber = 1;

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  // Trigger stay: only the player on foot ("Player") counts.
  void TriggerStay(GameObject& other);
};

}  // namespace zv::game
