#include "car/exhaust_gas_control.h"

#include "car/game_control.h"
#include "platform/engine/game_object.h"

namespace zv::game {

void Exhaust_Gas_control::Start() { StartCoroutine(Exhaust_work(), "Exhaust_work"); }

Routine Exhaust_Gas_control::Exhaust_work() {
  while (true) {
    co_await WaitSeconds{0.3};
    if (GameObject* smoke = normalExhaustGas1.get()) smoke->SetActive(GameControl::driving);
  }
}

}  // namespace zv::game
