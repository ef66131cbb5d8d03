/*
 * Moves the player to a linked point, blacks out the display and sets lamps and ambient light for
 * the arrival side. A walking player's trigger contact and the exposed "Teleport" call both end in
 * Teleport(), which acts on the player that Start() resolved. The ambient colour is static, so all
 * doorways share it and the last teleport wins. Object references are tested before use, so an
 * unbound one skips its own step and the rest still runs.
 */
#include "car/int_teleport_point.h"

#include "car/game_control.h"
#include "flow/game_controller.h"
#include "garage/garage_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/physics/collider.h"
#include "platform/render/graphics.h"

namespace zv::game {

void Int_teleport_point::Awake() {
  Expose("Teleport", [this] { Teleport(); });
}

void Int_teleport_point::Start() {
  if (auto* gc = game_controller_object ? game_controller_object->GetComponent<Game_controller>()
                                        : nullptr) {
    // Replaces whatever main_player was bound to; without a controller the bound reference stays
    // in use.
    main_player = gc->main_game_player;
  }
  GameObject* lamps = int_lights.get();
  GameObject* player = main_player.get();
  if (lamps && player) {
    // Lights the lamps only for a player who starts near them: at 17.9 units they are on, at
    // exactly 18 off. The distance is not measured again; after this Teleport() does the
    // switching.
    lamps->SetActive(Distance(player->transform().position(), lamps->transform().position()) < 18);
  }
}

void Int_teleport_point::OnTriggerEnter(Collider& other) {
  // The driving test sits here and not in Teleport(), so a call by name moves the player even
  // while driving.
  if (other.gameObject()->CompareTag("Player") && !GameControl::driving) Teleport();
}

void Int_teleport_point::Teleport() {
  GameObject* player = main_player.get();
  if (player && teleport_point)
    player->transform().set_position(teleport_point->transform().position());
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
  // With neither flag set, the move and the blackout still happen but the lighting is left as it
  // was.
  if (teleport_to_int || teleport_to_city) ApplyAmbient(teleport_to_int);
}

// Inside, the renderer's sky and ground ambient both become the dim interior value. Back in
// the city they return to the city's own pair: the renderer lights the city with a sky and a
// ground colour tuned together, which a flat 0.65 grey would wash out.
void Int_teleport_point::ApplyAmbient(bool inside) {
  auto* graphics = engine().service<Graphics>();
  if (!graphics) return;
  RenderSettings& s = graphics->settings();
  if (inside) {
    s.ambient_light = ambient_light;
    s.ambient_ground = ambient_light;
  } else {
    // A default-constructed RenderSettings carries the city pair, so the way back needs no copy
    // saved on entering.
    const RenderSettings city;
    s.ambient_light = city.ambient_light;
    s.ambient_ground = city.ambient_ground;
  }
}

const FieldTable* Int_teleport_point::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Int_teleport_point, teleport_to_int),
      ZV_FIELD(Int_teleport_point, teleport_to_city),
      ZV_FIELD(Int_teleport_point, teleport_point),
      ZV_FIELD(Int_teleport_point, main_player),
  };
  return &kFields;
}

}  // namespace zv::game
