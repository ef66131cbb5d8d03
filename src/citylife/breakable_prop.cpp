/*
 * Turns the first matching collision into a one-way break. Having a RigidBody is itself the broken
 * state: OnCollisionEnter filters by flag, tag and that state, and Break adds the body, so no
 * separate flag can disagree with it. Removal runs later, through the action that Awake exposes by
 * name.
 */
#include "citylife/breakable_prop.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace zv::game {

bool Rigidbody_forObjects_and_destroy::broken() const {
  // A prop given a RigidBody beforehand counts as broken from the start and answers no hit.
  return gameObject()->GetComponent<RigidBody>() != nullptr;
}

void Rigidbody_forObjects_and_destroy::Awake() {
  // Break passes this same name to Invoke, so the two strings have to change together.
  Expose("Destroystart", [this] { scene().Destroy(gameObject()); });
}

void Rigidbody_forObjects_and_destroy::OnCollisionEnter(const Collision& collision) {
  if (vehicle_s && collision.tag == "Vehicle" && !broken()) Break(Hitter::kCar, collision);
  if (humans_s && (collision.tag == "Player" || collision.tag == "Human") && !broken())
    Break(Hitter::kWalker, collision);
}

void Rigidbody_forObjects_and_destroy::Break(Hitter by, const Collision& collision) {
  GameObject& self = *gameObject();
  // The body comes first because it makes broken() true; a further contact then stops at the check
  // in OnCollisionEnter.
  self.AddComponent<RigidBody>()->SetMass(mass_object);
  Invoke("Destroystart", destroytime);

  GameObject* sound = scene().CreateObject(kSoundObjectName);
  DestroyAudio = sound;
  sound->transform().set_position(transform().position());
  sound->transform().set_rotation(transform().rotation());
  // As a child, the sound travels with the prop once it comes loose.
  sound->SetParent(&self);
  auto* audio = sound->AddComponent<AudioSource>();
  if (by == Hitter::kCar) {
    audio->rolloff = AudioSource::Rolloff::kCustom;
    audio->max_distance = kCarSoundMaxDistance;
    audio->spatial_blend = 1;
  } else {
    // A walker's break changes just the near distance; rolloff, blend and reach keep the
    // AudioSource's own settings.
    audio->min_distance = kWalkerSoundMinDistance;
  }
  audio->clip = DestroySound;
  audio->loop = false;
  audio->Play();

  // Without a template the flag stays set and nothing is left behind.
  if (prefab_instantiate && prefab_) {
    scene().Instantiate(*prefab_, transform().position(), transform().rotation());
    prefab_instantiate = false;
  }

  // Until this step the prop stood as an immovable post, and the hitter met it like one; it
  // was never that, so the hitter goes on at the speed it came in with.
  if (RigidBody* other = collision.rigidbody; other && !other->isKinematic)
    other->set_velocity(collision.velocity);
}

const FieldTable* Rigidbody_forObjects_and_destroy::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Rigidbody_forObjects_and_destroy, vehicle_s),
      ZV_FIELD(Rigidbody_forObjects_and_destroy, humans_s),
      ZV_FIELD(Rigidbody_forObjects_and_destroy, destroytime),
      ZV_FIELD(Rigidbody_forObjects_and_destroy, mass_object),
      ZV_FIELD(Rigidbody_forObjects_and_destroy, DestroySound),
      ZV_FIELD(Rigidbody_forObjects_and_destroy, DestroyAudio),
      ZV_FIELD(Rigidbody_forObjects_and_destroy, prefab_instantiate),
  };
  return &kFields;
}

}  // namespace zv::game
