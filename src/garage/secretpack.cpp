/*
 * Runs a hidden pack from scene start to pickup. Start removes a pack whose stored mark shows it
 * was already taken, Update turns it, and a trigger passes control to Collect. Collect raises the
 * shared count first, since the prompts, bonuses and nitro unlock are all decided from the new
 * value.
 */
#include "garage/secretpack.h"

#include <string>

#include "flow/shared_state.h"
#include "flow/stored_keys.h"
#include "flow/wallet.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/store/store.h"

namespace zv::game {

void secretpack::Start() {
  if (store().HasKey(keys::CollectedPack(pack_nomber))) scene().Destroy(gameObject());
}

void secretpack::Update() {
  rotate_y += kSpinRate * delta_time();
  transform().set_euler_angles({0, rotate_y, 0});
}

void secretpack::OnTriggerEnter(Collider& /*other*/) { Collect(); }

void secretpack::Collect() {
  // Two colliders entering in one step (the player and the car) count the pack once.
  if (gameObject()->destroy_pending()) return;
  using G = Wallet;
  G::secretpack = G::AddSaturating(G::secretpack, 1);
  store().SetInt(keys::secretpack_save, G::secretpack);
  store().SetInt(keys::CollectedPack(pack_nomber), 1);
  if (G::secretpack == 1) PromptRequest::Request(7);
  // Integer division: a maximum of 15 puts the middle at 7. Equality ties this bonus to that
  // single count.
  if (G::secretpack == G::secretpack_maxcount / 2) {
    PromptRequest::Request(8);
    G::EarnUnstored(kBonus);
  }
  if (G::secretpack >= G::secretpack_maxcount) {
    PromptRequest::Request(9);
    store().SetInt(keys::nitro_unlocked, 1);
    NitroState::nitro_unlocked = true;
    G::EarnUnstored(kBonus);
  }
  if (ring_sound_destroy) {
    // The sound is an object of its own, because the pack is destroyed right after.
    scene().Instantiate(*ring_sound_destroy, transform().position(), transform().rotation());
  }
  scene().Destroy(gameObject());
}

const FieldTable* secretpack::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(secretpack, pack_nomber),
      ZV_FIELD(secretpack, rotate_y),
  };
  return &kFields;
}

}  // namespace zv::game
