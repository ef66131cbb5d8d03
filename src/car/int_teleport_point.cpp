#include "car/int_teleport_point.h"

#include "car/game_control.h"
#include "flow/game_controller.h"
#include "garage/garage_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace zv::game {

void Int_teleport_point::Awake() { Expose("Teleport", [this] { Teleport(); }); }

void Int_teleport_point::Start() {
  if (auto* gc = game_controller_object ? game_controller_object->GetComponent<Game_controller>()
                                        : nullptr) {
    main_player = gc->main_game_player;
  }
  GameObject* lamps = int_lights.get();
  GameObject* player = main_player.get();
  if (lamps && player) {
    lamps->SetActive(Distance(player->transform().position(), lamps->transform().position()) < 18);
  }
}

void Int_teleport_point::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->CompareTag("Player") && !GameControl::driving) Teleport();
}

void Int_teleport_point::Teleport() {
  GameObject* player = main_player.get();
  if (player && teleport_point) player->transform().set_position(teleport_point->transform().position());
  if (auto* g = garage_controller_object
                    ? garage_controller_object->GetComponent<Garage_controller>()
                    : nullptr) {
    g->BlackOutDisplay();
  }
  if (teleport_to_int) {
    ambient_light = {0.2f, 0.2f, 0.2f, 1};
    if (GameObject* l = int_lights.get()) l->SetActive(true);
  }
  if (teleport_to_city) {
    ambient_light = {0.65f, 0.65f, 0.65f, 1};
    if (GameObject* l = int_lights.get()) l->SetActive(false);
  }
}

}  // namespace zv::game
