#include "garage/secretpack.h"

#include <string>

#include "car/nitro.h"
#include "garage/garage_controller.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "prompts/uigame_promt.h"

namespace zv::game {

namespace {

std::string CollectedKey(int32_t pack) { return "check_get_secretpack_" + std::to_string(pack); }

}  // namespace

void secretpack::Start() {
  if (store().HasKey(CollectedKey(pack_nomber))) scene().Destroy(gameObject());
}

void secretpack::Update() {
  rotate_y += kSpinRate * delta_time();
  transform().set_euler_angles({0, rotate_y, 0});
}

void secretpack::OnTriggerEnter(Collider& /*other*/) { Collect(); }

void secretpack::Collect() {
  // Two colliders entering in one step (the player and the car) count the pack once.
  if (gameObject()->destroy_pending()) return;
  using G = Garage_controller;
  G::secretpack = G::AddSaturating(G::secretpack, 1);
  store().SetInt("secretpack_save", G::secretpack);
  store().SetInt(CollectedKey(pack_nomber), 1);
  if (G::secretpack == 1) UIGame_promt::Request(7);
  if (G::secretpack == G::secretpack_maxcount / 2) {
    UIGame_promt::Request(8);
    G::moneys = G::AddSaturating(G::moneys, kBonus);
  }
  if (G::secretpack >= G::secretpack_maxcount) {
    UIGame_promt::Request(9);
    store().SetInt("nitro_unlocked", 1);
    Nitro::nitro_unlocked = true;
    G::moneys = G::AddSaturating(G::moneys, kBonus);
  }
  if (ring_sound_destroy) {
    scene().Instantiate(*ring_sound_destroy, transform().position(), transform().rotation());
  }
  scene().Destroy(gameObject());
}

}  // namespace zv::game
