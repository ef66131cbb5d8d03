/*
 * Runs pickup sounds from a list held by one named scene object. Prepare and Play match entries by
 * prefab pointer, and Make is what adds them. An entry is free while its object is inactive, so
 * the hide in Destroystart is what returns it for reuse.
 */
#include "pickups/money_ring_destroy.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void money_ring_destroy::Awake() {
  Expose("Destroystart", [this] { Destroystart(); });
}

void money_ring_destroy::Start() {
  // A kept object is played by PickupSounds::Play; playing here too would start the clip twice and
  // schedule a second Destroystart.
  if (!kept) Play();
}

void money_ring_destroy::Play() {
  if (auto* source = gameObject()->GetComponent<AudioSource>()) {
    source->clip = money_ring;
    source->Play();
  }
  // Scheduled even without an audio source, so the object still goes away or becomes free again.
  Invoke("Destroystart", kLifetime);
}

void money_ring_destroy::Destroystart() {
  if (kept) return gameObject()->SetActive(false);
  scene().Destroy(gameObject());
}

PickupSounds& PickupSounds::Of(Scene& scene) {
  if (GameObject* o = scene.Find(kObjectName)) {
    if (auto* sounds = o->GetComponent<PickupSounds>()) return *sounds;
  }
  return *scene.CreateObject(kObjectName)->AddComponent<PickupSounds>();
}

money_ring_destroy* PickupSounds::Make(const PrefabRef& prefab) {
  GameObject* o = scene().Instantiate(*prefab, transform().position(), transform().rotation());
  auto* ring = o->GetComponent<money_ring_destroy>();
  if (!ring) {
    scene().Destroy(o);
    return nullptr;
  }
  ring->kept = true;
  o->SetActive(false);
  sounds_.push_back({prefab.get(), ring});
  return ring;
}

void PickupSounds::Prepare(const PrefabRef& prefab) {
  if (!prefab) return;
  int have = 0;
  for (const Kept& k : sounds_) have += k.prefab == prefab.get() ? 1 : 0;
  // With one entry already kept for this prefab, three more are made; with four or more, none.
  for (; have < kMadeAhead; ++have) {
    if (!Make(prefab)) return;
  }
}

void PickupSounds::Play(const PrefabRef& prefab, const Vec3& position, const Quat& rotation) {
  if (!prefab) return;
  money_ring_destroy* ring = nullptr;
  for (const Kept& k : sounds_) {
    money_ring_destroy* r = k.ring.get();
    if (k.prefab == prefab.get() && r && !r->gameObject()->activeSelf()) {
      ring = r;
      break;
    }
  }
  // Make gives null when the prefab lacks money_ring_destroy, and the sound is then skipped.
  if (!ring && !(ring = Make(prefab))) return;
  GameObject& o = *ring->gameObject();
  o.transform().set_position(position);
  o.transform().set_rotation(rotation);
  o.SetActive(true);
  ring->Play();
}

const FieldTable* money_ring_destroy::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(money_ring_destroy, money_ring),
  };
  return &kFields;
}

}  // namespace zv::game
