// house_sale: one house for sale. Its seller speaks while the camera is within 20 m; while
// the player stands in its trigger a buy button offers it at its price. Buying takes the
// price from the wallet, stores the balance and the ownership, asks the garage controller to
// start the rent, shows the owned-house object, requests the house's prompt, and the sale
// object leaves once the camera is over 40 m away.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv::game {

class Garage_controller;

class house_sale : public Component {
 public:
  static constexpr const char* kTypeName = "house_sale";
  const FieldTable* readable_fields() const override;
  static constexpr float kSpeechDistance = 20.0f;
  static constexpr float kLeaveDistance = 40.0f;
  static constexpr double kSpeechCheckPeriod = 0.5;
  static constexpr double kLeaveCheckPeriod = 2.5;
  static constexpr int32_t kDealStage = 4;

  // Bound in the scene.
  ObjectRef UI_dealer_dialog;
  ObjectRef UI_game_buttonBuyHouse;
  ObjectRef mission_round;
  int32_t count_this_house = 1;
  Ref<UiText> text_dialog;
  Ref<UiText> UI_game_buttonBuyHouse_text;
  ObjectRef purchased_house1;
  ObjectRef purchased_house2;
  ObjectRef purchased_house3;
  std::string click = "click";
  std::string buy_house = "buy_house";

  // Found or read on the first frame.
  ObjectRef garage_controller;
  ObjectRef main_camera;
  std::string player_name;
  int32_t dialog_stage = 0;

  void Awake() override;
  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // Trigger stay and exit: only the player on foot ("Player") counts.
  void TriggerStay(GameObject& other);
  void TriggerExit(GameObject& other);

  void UpdateInformation();
  void ButtonBuyHouse();

  Routine Check_player_distance();
  Routine my_destroy();

  int32_t price() const;
  std::string ownership_key() const;

 private:
  Garage_controller* garage() const;
  bool Russian() const;
  float CameraDistance() const;
  void Play(const std::string& clip);
  void DisableTrigger();
  void Leave();
};

}  // namespace zv::game
