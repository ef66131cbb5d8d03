/*
 * Brings the stored state of the three houses back into the scene, then runs the agent's one-time
 * offer. Start settles ownership first and then looks for the saved offer: if it is there, the
 * sale objects are shown and the agent is removed, otherwise they stay hidden until
 * ButtonUnderstand. sentence_buy_house records whether the offer was made and gates the confirm
 * button, while dialog_stage picks greeting or farewell. The same two kinds of timed camera check
 * as on a house for sale drive the speech and the departure.
 */
#include "realestate/houses_sentence_buy.h"

#include <limits>

#include "flow/player_name.h"
#include "flow/stored_keys.h"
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

void SetText(const Ref<UiText>& ref, std::string text) {
  if (UiText* t = ref.get()) t->text = std::move(text);
}

// Returns a reference so that the caller can write the flag in place. Any number other than 1 or 2
// selects house 3, so callers must pass 1 to 3.
bool& RentFlag(Garage_controller& g, int house) {
  if (house == 1) return g.add_money_forPurchaseHouse1;
  if (house == 2) return g.add_money_forPurchaseHouse2;
  return g.add_money_forPurchaseHouse3;
}

// A collider that is part of a body (the car's) speaks for the body's object.
GameObject& ContactObject(Collider& other) {
  RigidBody* body = other.attachedRigidbody();
  return body ? *body->gameObject() : *other.gameObject();
}

}  // namespace

void houses_sentence_buy::Awake() {
  Expose("ButtonUnderstand", [this] { ButtonUnderstand(); });
  Expose("UpdateInformation", [this] { UpdateInformation(); });
}

Garage_controller* houses_sentence_buy::garage() const {
  GameObject* o = garage_controller.get();
  return o ? o->GetComponent<Garage_controller>() : nullptr;
}

bool houses_sentence_buy::Russian() const {
  const Garage_controller* g = garage();
  return g && g->language_nomber == 1;
}

float houses_sentence_buy::CameraDistance() const {
  GameObject* cam = main_camera.get();
  if (!cam) return std::numeric_limits<float>::max();
  return Distance(transform().position(), cam->transform().position());
}

void houses_sentence_buy::RestoreHouse(int house, const ObjectRef& owned,
                                       const ObjectRef& for_sale) {
  // Ownership is the presence of the key; its value is not read. A purchase writes 1, but a stored
  // 0 would count as owned as well.
  const bool is_owned = store().HasKey(keys::PurchasedHouse(house));
  // The flag is written in both cases, so a house that is not owned has its rent request cleared
  // instead of keeping an earlier value.
  if (Garage_controller* g = garage()) RentFlag(*g, house) = is_owned;
  SetShown(owned, is_owned);
  if (is_owned) scene().Destroy(for_sale.get());
}

void houses_sentence_buy::Start() {
  // The controller must be found before RestoreHouse runs, or the rent flags would be skipped
  // without notice.
  garage_controller = scene().Find("Garage_controller");
  RestoreHouse(1, purchased_house1, house_sale_01);
  RestoreHouse(2, purchased_house2, house_sale_02);
  RestoreHouse(3, purchased_house3, house_sale_03);

  // The character and the name are read before UpdateInformation, because the greeting is chosen
  // by one and addressed with the other.
  sex_charact = store().GetInt(keys::sexual_character);
  main_camera = scene().Find("Main Camera");
  player_name = LoadPlayerName(store());
  UpdateInformation();

  // As with ownership, the key's presence decides. Without it the houses are hidden, so the player
  // has to meet the agent before seeing what is for sale.
  if (store().HasKey(keys::sentence_buy_house_save)) {
    SetShown(house_sale_01, true);
    SetShown(house_sale_02, true);
    SetShown(house_sale_03, true);
    sentence_buy_house = 1;
    scene().Destroy(UI_game_buttonBuyHouse.get());
    scene().Destroy(gameObject());
  } else {
    SetShown(house_sale_01, false);
    SetShown(house_sale_02, false);
    SetShown(house_sale_03, false);
    sentence_buy_house = 0;
    dialog_stage = 0;
  }
  SetShown(UI_game_buttonBuyHouse, false);
  StartCoroutine(Check_player_distance(), "Check_player_distance");
}

void houses_sentence_buy::UpdateInformation() {
  const bool ru = Russian();
  std::string speech = realestate_texts::AgentDialog(ru, dialog_stage, sex_charact, player_name);
  // An empty speech, such as a greeting for a character value other than 1 or 2, keeps the panel's
  // current text. The owner signs below have a text for all three houses and are rewritten on each
  // call.
  if (!speech.empty()) SetText(text_dialog, std::move(speech));
  SetText(table_purchased_house_1, realestate_texts::OwnerSign(ru, 1, player_name));
  SetText(table_purchased_house_2, realestate_texts::OwnerSign(ru, 2, player_name));
  SetText(table_purchased_house_3, realestate_texts::OwnerSign(ru, 3, player_name));
}

void houses_sentence_buy::SetSpeechShown(bool shown) {
  SetShown(UI_dealer_dialog, shown);
  // The figure talks while its speech is up.
  if (auto* anim = gameObject()->GetComponent<Animator>()) anim->SetBool("talking", shown);
}

Routine houses_sentence_buy::Check_player_distance() {
  for (;;) {
    co_await WaitSeconds{kSpeechCheckPeriod};
    // With no camera the distance is the largest float, so the comparison fails and the agent
    // stays silent.
    SetSpeechShown(CameraDistance() < kSpeechDistance);
  }
}

void houses_sentence_buy::OnTriggerStay(Collider& other) { TriggerStay(ContactObject(other)); }

void houses_sentence_buy::OnTriggerExit(Collider& other) { TriggerExit(ContactObject(other)); }

void houses_sentence_buy::TriggerStay(GameObject& other) {
  // The agent's collider stays enabled after the confirmation, so this test alone keeps the button
  // from coming back while the player is still inside the trigger.
  if (!other.CompareTag("Player") || sentence_buy_house != 0) return;
  SetShown(UI_game_buttonBuyHouse, true);
  std::string label = realestate_texts::AgentButtonLabel(Russian(), sex_charact);
  // In Russian the label can be empty for an unknown character value; the button then shows with
  // the text it already had.
  if (!label.empty()) SetText(UI_game_buttonBuyHouse_text, std::move(label));
}

void houses_sentence_buy::TriggerExit(GameObject& other) {
  if (other.CompareTag("Player")) SetShown(UI_game_buttonBuyHouse, false);
}

void houses_sentence_buy::ButtonUnderstand() {
  if (auto* source = gameObject()->GetComponent<AudioSource>()) {
    source->clip = click;
    source->Play();
  }
  // The stage is set before the refresh so that the panel switches from the greeting to the
  // farewell.
  dialog_stage = 1;
  UpdateInformation();
  SetShown(house_sale_01, true);
  SetShown(house_sale_02, true);
  SetShown(house_sale_03, true);
  // From here TriggerStay ignores the player for the rest of this scene; the stored key on the
  // next line carries the same fact to later starts.
  sentence_buy_house = 1;
  store().SetInt(keys::sentence_buy_house_save, 1);
  // Prompt 2 belongs to the agent; each house, when bought, requests 2 plus its own number.
  UIGame_promt::Request(2);
  StartCoroutine(my_destroy(), "my_destroy");
  SetShown(UI_game_buttonBuyHouse, false);
}

Routine houses_sentence_buy::my_destroy() {
  for (;;) {
    co_await WaitSeconds{kLeaveCheckPeriod};
    // The distance is tested every 2.5 seconds, so the agent can outlast the moment the camera
    // passes 40 m by up to that long.
    if (CameraDistance() > kLeaveDistance) Leave();
  }
}

void houses_sentence_buy::Leave() {
  // The speech panel lives on the interface, not under the agent: it goes down with it.
  SetShown(UI_dealer_dialog, false);
  scene().Destroy(UI_game_buttonBuyHouse.get());
  scene().Destroy(gameObject());
}

const FieldTable* houses_sentence_buy::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(houses_sentence_buy, garage_controller),
      ZV_FIELD(houses_sentence_buy, main_camera),
      ZV_FIELD(houses_sentence_buy, player_name),
      ZV_FIELD(houses_sentence_buy, sentence_buy_house),
      ZV_FIELD(houses_sentence_buy, dialog_stage),
      ZV_FIELD(houses_sentence_buy, sex_charact),
  };
  return &kFields;
}

}  // namespace zv::game
