/*
 * Plays the clip and has Destroystart called by its exposed name a second later, even when there
 * is no audio source to play on.
 */
#include "pickups/money_ring_destroy.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void money_ring_destroy::Awake() {
  Expose("Destroystart", [this] { Destroystart(); });
}

// Start runs once per object, so a kept one shown again needs its pickup to call Play.
void money_ring_destroy::Start() { Play(); }

void money_ring_destroy::Play() {
  if (auto* source = gameObject()->GetComponent<AudioSource>()) {
    source->clip = money_ring;
    source->Play();
  }
  Invoke("Destroystart", kLifetime);
}

void money_ring_destroy::Destroystart() {
  if (kept) return gameObject()->SetActive(false);
  scene().Destroy(gameObject());
}

const FieldTable* money_ring_destroy::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(money_ring_destroy, money_ring),
  };
  return &kFields;
}

}  // namespace zv::game
