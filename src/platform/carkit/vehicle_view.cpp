/*
 * Refreshes the driving interface each frame from the car's speed and the bridge's state, writing
 * texts and visibility only on a change. With no bridge the player is taken to be driving and free
 * to leave. WaterReset separately turns the first touch of water into one scene reload.
 */
#include "platform/carkit/vehicle_view.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/carkit/car_controller.h"
#include "platform/carkit/driving_bridge.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace zv {

void VehicleView::Update() {
  CarController* cc = car ? car->GetComponent<CarController>() : nullptr;
  DrivingBridge* bridge = DrivingBridge::current();
  // The rounded speed also decides the button, so 19.6 km/h shows as 20 and hides it at the
  // default limit.
  const int shown = cc ? static_cast<int>(std::lround(cc->speed_kmh())) : 0;
  const bool russian = bridge && bridge->russian_texts();
  // The text is rebuilt only when what it says changes.
  if (UiText* t = speed_text.get(); t && (shown != displayed_ || russian != russian_)) {
    t->text = fmt::format("{}{}", shown, russian ? " км/ч" : " km/h");
  }
  // An English start matches the initial `russian_`, so the empty test is what writes the first
  // label.
  if (UiText* t = get_out_text.get(); t && (russian != russian_ || t->text.empty())) {
    t->text = russian ? "выход" : "exit";
  }
  // Stored after both texts, which each compare against the old language.
  displayed_ = shown;
  russian_ = russian;
  const bool driving = !bridge || bridge->in_car();
  if (GameObject* p = driving_panel.get(); p && p->activeSelf() != driving) p->SetActive(driving);
  if (GameObject* b = get_out_button.get()) {
    const bool allowed = !bridge || bridge->exit_allowed();
    const bool show = driving && allowed && static_cast<float>(shown) < exit_speed_kmh;
    if (b->activeSelf() != show) b->SetActive(show);
  }
}

void WaterReset::OnTriggerEnter(Collider& other) {
  if (requested_ || !other.gameObject()->CompareTag("Water")) return;
  // Further water contacts must not run the operation or request the reload again.
  requested_ = true;
  if (Component* c = before_reload.get(); c && !before_reload_operation.empty()) {
    c->Call(before_reload_operation, "");
  }
  engine().log().Info("car in the water: reloading scene " + std::to_string(scene_number));
  engine().LoadScene(scene_number);
}

}  // namespace zv
