#include "pickups/moneta.h"

#include "flow/wallet.h"
#include "pickups/money_ring_destroy.h"
#include "pickups/money_spawn_point.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

}  // namespace

void moneta::ShowVisuals(bool money, bool gold) {
  SetShown(moneymodel, money);
  SetShown(moneyLight, money);
  SetShown(goldpartmodel, gold);
  SetShown(goldpartLight, gold);
}

void moneta::Start() {
  if (ring_sound_destroy) PickupSounds::Of(scene()).Prepare(ring_sound_destroy);
  Roll();
}

void moneta::Respawn() { Roll(); }

void moneta::Roll() {
  ShowVisuals(false, false);
  random_chance = static_cast<float>(random().Range(1, 99));
  crystal_change = random_chance >= 98;
  money_change = random_chance >= 21 && random_chance <= 97;

  cam = scene().Find("Main Camera");
  myAnim = gameObject()->GetComponent<Animator>();
  if (Animator* anim = myAnim.get()) anim->set_enabled(false);

  ShowVisuals(false, false);
  shown_near_ = false;
  // Started even when it goes at once (which stops it): a kept pickup's routine bookkeeping
  // is then built while the city starts, not at its first respawn.
  StartCoroutine(Check_cam_distance(), "Check_cam_distance");
  if (random_chance <= 20) Go();
}

void moneta::Go() {
  MoneySpawnPoint* point = home.get();
  if (!point) return scene().Destroy(gameObject());
  // Hiding stops its routines and takes its trigger out of the world until it is back.
  gameObject()->SetActive(false);
  point->Keep(*this);
}

Routine moneta::Check_cam_distance() {
  for (;;) {
    co_await WaitSeconds{kCameraCheckPeriod};
    GameObject* camera = cam.get();
    const bool near = camera && Distance(transform().position(), camera->transform().position()) <
                                    kVisibleDistance;
    if (near == shown_near_) continue;
    shown_near_ = near;
    if (Animator* anim = myAnim.get()) anim->set_enabled(near);
    if (near) {
      ShowVisuals(money_change, crystal_change);
    } else {
      ShowVisuals(false, false);
    }
  }
}

void moneta::OnTriggerEnter(Collider& other) {
  // A collider that is part of a body (the car's) speaks for the body's object.
  RigidBody* body = other.attachedRigidbody();
  TriggerEnter(body ? *body->gameObject() : *other.gameObject());
}

void moneta::TriggerEnter(GameObject& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("Vehicle")) return;
  // A pickup already taken (or rolled away) this frame pays nothing more: the player and
  // the car touching it in the same step must not collect it twice.
  if (gameObject()->destroy_pending() || !gameObject()->activeInHierarchy()) return;
  Collect();
}

void moneta::Collect() {
  if (money_change) {
    const int amount = random().Range(30, 75);
    Wallet::Earn(store(), amount);
  }
  if (crystal_change) {
    Wallet::EarnParts(store(), 1);
  }
  if (ring_sound_destroy) LeaveSound();
  Go();
}

void moneta::LeaveSound() {
  PickupSounds::Of(scene()).Play(ring_sound_destroy, transform().position(),
                                 transform().rotation());
}

const FieldTable* moneta::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(moneta, random_chance),
      ZV_FIELD(moneta, crystal_change),
      ZV_FIELD(moneta, money_change),
      ZV_FIELD(moneta, cam),
  };
  return &kFields;
}

}  // namespace zv::game
