// houses_sentence_buy: the house agent near the start. On the first meeting it greets the
// player by name; when the player confirms, it shows the three houses for sale, stores that
// the offer was made, requests the house prompt and leaves once the camera is over 40 m
// away. On every start of the city it also restores the owned houses: their rent requests
// on the garage controller, the owned-house objects and the owner signs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv::game {

class Garage_controller;

class houses_sentence_buy : public Component {
 public:
  static constexpr const char* kTypeName = "houses_sentence_buy";
  const FieldTable* readable_fields() const override;
  static constexpr float kSpeechDistance = 20.0f;
  static constexpr float kLeaveDistance = 40.0f;
  static constexpr double kSpeechCheckPeriod = 0.5;
  static constexpr double kLeaveCheckPeriod = 2.5;

  // Bound in the scene.
  ObjectRef UI_dealer_dialog;
  ObjectRef UI_game_buttonBuyHouse;
  Ref<UiText> text_dialog;
  Ref<UiText> UI_game_buttonBuyHouse_text;
  ObjectRef house_sale_01;
  ObjectRef house_sale_02;
  ObjectRef house_sale_03;
  ObjectRef purchased_house1;
  ObjectRef purchased_house2;
  ObjectRef purchased_house3;
  Ref<UiText> table_purchased_house_1;
  Ref<UiText> table_purchased_house_2;
  Ref<UiText> table_purchased_house_3;
  std::string click = "click";  // the confirm button's click

  // Found or read on the first frame.
  ObjectRef garage_controller;
  ObjectRef main_camera;
  std::string player_name;
  int32_t sentence_buy_house = 0;
  int32_t dialog_stage = 0;
  int32_t sex_charact = 0;

  void Awake() override;
  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // Trigger stay and exit: only the player on foot ("Player") counts.
  void TriggerStay(GameObject& other);
  void TriggerExit(GameObject& other);

  void UpdateInformation();
  void ButtonUnderstand();

  Routine Check_player_distance();
  Routine my_destroy();

 private:
  Garage_controller* garage() const;
  bool Russian() const;
  float CameraDistance() const;
  void RestoreHouse(int house, const ObjectRef& owned, const ObjectRef& for_sale);
  void SetSpeechShown(bool shown);
  void Leave();
};

}  // namespace zv::game
