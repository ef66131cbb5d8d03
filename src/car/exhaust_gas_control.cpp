/*
 * Start launches one endless coroutine that waits 0.3 s, then copies GameControl's shared driving
 * flag onto the smoke object's active state. A smoke reference that yields no object is skipped
 * for that round.
 */
#include "car/exhaust_gas_control.h"

#include "car/game_control.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void Exhaust_Gas_control::Start() { StartCoroutine(Exhaust_work(), "Exhaust_work"); }

Routine Exhaust_Gas_control::Exhaust_work() {
  while (true) {
    co_await WaitSeconds{0.3};
    if (GameObject* smoke = normalExhaustGas1.get()) smoke->SetActive(GameControl::driving);
  }
}

const FieldTable* Exhaust_Gas_control::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Exhaust_Gas_control, normalExhaustGas1),
  };
  return &kFields;
}

}  // namespace zv::game
