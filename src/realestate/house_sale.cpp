/*
 * Carries one sale on a single number, dialog_stage: it holds the house number while the offer is
 * open and kDealStage once the house is bought, and both the speech and the buy button follow it.
 * Trigger contacts show and hide the button, and ButtonBuyHouse runs the purchase. Two timed loops
 * watch the camera, one for the speech and one, started by the purchase, for the departure. The
 * language and distance helpers depend on the objects that Start looks up.
 */
#include "realestate/house_sale.h"

#include <limits>

#include "flow/player_name.h"
#include "flow/stored_keys.h"
#include "flow/wallet.h"
#include "garage/garage_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"
#include "prompts/uigame_promt.h"
#include "realestate/realestate_texts.h"

namespace zv::game {

namespace {

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

// A collider that is part of a body (the car's) speaks for the body's object.
GameObject& ContactObject(Collider& other) {
  RigidBody* body = other.attachedRigidbody();
  return body ? *body->gameObject() : *other.gameObject();
}

}  // namespace

void house_sale::Awake() {
  Expose("ButtonBuyHouse", [this] { ButtonBuyHouse(); });
  Expose("UpdateInformation", [this] { UpdateInformation(); });
}

int32_t house_sale::price() const { return realestate_texts::HousePrice(count_this_house); }

std::string house_sale::ownership_key() const {
  // A house number without a key gives null, which must not reach the std::string constructor. It
  // becomes an empty string instead, and Start and ButtonBuyHouse test for that before they use
  // the store.
  const char* key = keys::PurchasedHouse(count_this_house);
  return key ? key : "";
}

Garage_controller* house_sale::garage() const {
  GameObject* o = garage_controller.get();
  return o ? o->GetComponent<Garage_controller>() : nullptr;
}

bool house_sale::Russian() const {
  const Garage_controller* g = garage();
  // Without a garage controller the texts fall back to English.
  return g && g->language_nomber == 1;
}

float house_sale::CameraDistance() const {
  GameObject* cam = main_camera.get();
  // A missing camera counts as infinitely far: the seller stays silent, and a house already bought
  // passes the leave test at its next check.
  if (!cam) return std::numeric_limits<float>::max();
  return Distance(transform().position(), cam->transform().position());
}

void house_sale::Start() {
  if (!ownership_key().empty() && store().HasKey(ownership_key())) {
    scene().Destroy(UI_game_buttonBuyHouse.get());
    scene().Destroy(gameObject());
  } else {
    // The house number doubles as the speech stage, so house 2 opens with stage 2, the offer at
    // 7,000. For an owned house the stage keeps its default 0, which has no speech.
    dialog_stage = count_this_house;
  }
  // These lookups come before UpdateInformation, which needs the controller for the language and
  // the name for the greeting.
  garage_controller = scene().Find("Garage_controller");
  main_camera = scene().Find("Main Camera");
  player_name = LoadPlayerName(store());
  SetShown(UI_game_buttonBuyHouse, false);
  UpdateInformation();
  StartCoroutine(Check_player_distance(), "Check_player_distance");
}

void house_sale::UpdateInformation() {
  std::string speech = realestate_texts::SellerDialog(Russian(), dialog_stage, player_name);
  // A stage without a text leaves the panel as it was rather than blanking it.
  if (speech.empty()) return;
  if (UiText* t = text_dialog.get()) t->text = std::move(speech);
}

Routine house_sale::Check_player_distance() {
  for (;;) {
    co_await WaitSeconds{kSpeechCheckPeriod};
    const bool near = CameraDistance() < kSpeechDistance;
    SetShown(UI_dealer_dialog, near);
    if (GameObject* seller = gameObject()->FindChild("seller")) {
      if (auto* anim = seller->GetComponent<Animator>()) anim->SetBool("talking", near);
    }
  }
}

void house_sale::OnTriggerStay(Collider& other) { TriggerStay(ContactObject(other)); }

void house_sale::OnTriggerExit(Collider& other) { TriggerExit(ContactObject(other)); }

void house_sale::TriggerStay(GameObject& other) {
  // Once sold the trigger is off: no further stay reaches the button.
  if (!other.CompareTag("Player") || dialog_stage == kDealStage) return;
  if (UiText* t = UI_game_buttonBuyHouse_text.get()) {
    // The label is rebuilt on each stay, so it follows a balance that changes while the player
    // stands here. With 6,999 at house 2 it reads "Not enough money", yet the button still
    // appears; pressing it then just clicks.
    t->text = realestate_texts::BuyLabel(Russian(), count_this_house, Garage_controller::moneys);
  }
  SetShown(UI_game_buttonBuyHouse, true);
}

void house_sale::TriggerExit(GameObject& other) {
  if (other.CompareTag("Player")) SetShown(UI_game_buttonBuyHouse, false);
}

void house_sale::Play(const std::string& clip) {
  if (auto* source = gameObject()->GetComponent<AudioSource>()) {
    source->clip = clip;
    source->Play();
  }
}

void house_sale::ButtonBuyHouse() {
  // The key is tested first, so a house number without one never reaches the wallet, where its
  // price would be 0. A refused payment ends here too, before ownership or any flag changes.
  if (ownership_key().empty() || !Wallet::Spend(store(), {price(), 0})) {
    Play(click);
    return;
  }
  store().SetInt(ownership_key(), 1);
  // Ownership is already stored at this point, so a missing controller does not undo the purchase.
  if (Garage_controller* g = garage()) {
    if (count_this_house == 1) g->add_money_forPurchaseHouse1 = true;
    if (count_this_house == 2) g->add_money_forPurchaseHouse2 = true;
    if (count_this_house == 3) g->add_money_forPurchaseHouse3 = true;
  }
  if (count_this_house == 1) SetShown(purchased_house1, true);
  if (count_this_house == 2) SetShown(purchased_house2, true);
  if (count_this_house == 3) SetShown(purchased_house3, true);
  // The stage changes before UpdateInformation so that the closing speech is the one picked. It
  // also makes TriggerStay return early from now on.
  dialog_stage = kDealStage;
  UpdateInformation();
  Play(buy_house);
  DisableTrigger();
  SetShown(mission_round, false);
  SetShown(UI_game_buttonBuyHouse, false);
  StartCoroutine(my_destroy(), "my_destroy");
  // Houses 1, 2 and 3 request prompts 3, 4 and 5; number 2 is the one the house agent requests.
  UIGame_promt::Request(2 + count_this_house);
}

void house_sale::DisableTrigger() {
  // This switches off a BoxCollider and no other kind of collider; with another kind, the stage
  // test in TriggerStay is what keeps the button hidden.
  if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->set_enabled(false);
}

Routine house_sale::my_destroy() {
  for (;;) {
    co_await WaitSeconds{kLeaveCheckPeriod};
    // The leave distance is twice the speech distance: at 30 m the panel is hidden but the seller
    // still stands there.
    if (CameraDistance() > kLeaveDistance) Leave();
  }
}

void house_sale::Leave() {
  // The speech panel lives on the interface, not under the house: it goes down with it.
  SetShown(UI_dealer_dialog, false);
  scene().Destroy(UI_game_buttonBuyHouse.get());
  scene().Destroy(gameObject());
}

const FieldTable* house_sale::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(house_sale, count_this_house), ZV_FIELD(house_sale, garage_controller),
      ZV_FIELD(house_sale, main_camera),      ZV_FIELD(house_sale, player_name),
      ZV_FIELD(house_sale, dialog_stage),
  };
  return &kFields;
}

}  // namespace zv::game
