#include "pickups/moneta.h"

#include "flow/wallet.h"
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
  ShowVisuals(false, false);
  random_chance = static_cast<float>(random().Range(1, 99));
  // Destruction waits for the end of the frame, so the rest still runs.
  if (random_chance <= 20) scene().Destroy(gameObject());
  if (random_chance >= 98) crystal_change = true;
  if (random_chance >= 21 && random_chance <= 97) money_change = true;

  cam = scene().Find("Main Camera");
  myAnim = gameObject()->GetComponent<Animator>();
  if (Animator* anim = myAnim.get()) anim->set_enabled(false);

  ShowVisuals(false, false);
  StartCoroutine(Check_cam_distance(), "Check_cam_distance");
}

Routine moneta::Check_cam_distance() {
  for (;;) {
    co_await WaitSeconds{kCameraCheckPeriod};
    GameObject* camera = cam.get();
    const bool near = camera && Distance(transform().position(), camera->transform().position()) <
                                    kVisibleDistance;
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
  if (gameObject()->destroy_pending()) return;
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
  if (ring_sound_destroy) {
    scene().Instantiate(*ring_sound_destroy, transform().position(), transform().rotation());
  }
  scene().Destroy(gameObject());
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
