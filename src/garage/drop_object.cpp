/*
 * Turns a trigger contact into a single pickup: the touching object is resolved and checked by
 * tag, the garage is told the identifier, the sound is spawned and the drop is destroyed. Start
 * must run first, since it finds the garage object.
 */
#include "garage/drop_object.h"

#include "garage/garage_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace zv::game {

void Drop_object::Start() { GarageControllerScene = scene().Find("Garage_controller"); }

void Drop_object::OnTriggerEnter(Collider& other) {
  // A collider may sit on a child without the tag, so the object owning the rigid body is
  // preferred.
  RigidBody* body = other.attachedRigidbody();
  TriggerEnter(body ? *body->gameObject() : *other.gameObject());
}

void Drop_object::TriggerEnter(GameObject& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("Vehicle")) return;
  // Touched by the player and the car in one step: collected once.
  if (gameObject()->destroy_pending()) return;
  if (GameObject* g = GarageControllerScene.get()) {
    if (auto* garage = g->GetComponent<Garage_controller>()) garage->GiveDropToMe(idetificator);
  }
  if (ring_sound_destroy) {
    // The sound is a separate object, so it outlives the drop.
    scene().Instantiate(*ring_sound_destroy, transform().position(), transform().rotation());
  }
  scene().Destroy(gameObject());
}

const FieldTable* Drop_object::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Drop_object, GarageControllerScene),
      ZV_FIELD(Drop_object, idetificator),
  };
  return &kFields;
}

}  // namespace zv::game
