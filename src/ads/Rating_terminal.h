// Rating_terminal: the figure that asks the player to rate the game. Near the camera it
// shows its interface and probes the internet connection every 3 s (the no-connection
// screen replaces the offer while the probe fails); its buttons rate (open the store page),
// decline, remove it for good or go to the store. Rating_terminal_spawn places it at one of
// its spots on each start of the city unless the player removed it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"
#include "platform/net/web_request.h"
#include "platform/ui/ui_elements.h"

namespace zv {
class Animator;
}

namespace zv::game {

class Rating_terminal : public Component {
 public:
  static constexpr const char* kTypeName = "Rating_terminal";
  const FieldTable* readable_fields() const override;
  static constexpr float kInterfaceDistance = 22;
  static constexpr float kDarkEffectDistance = 6.5f;
  static constexpr double kDistancePeriod = 0.3;
  static constexpr double kProbePause = 3;
  static constexpr double kDeleteDelay = 6;

  // Bound in the template.
  ObjectRef UI_rating_terminal;
  ObjectRef UI_terminal_display;
  ObjectRef UI_display_no_connection;
  ObjectRef UI_display_success;
  ObjectRef Button_rating, Button_changemind, Button_no, Button_delete;
  Ref<UiText> text_dialog;
  Ref<UiText> text_term_display;
  Ref<UiText> text_button_rating, text_button_changemind, text_button_no, text_button_delete,
      text_button_to_gp;
  Ref<UiText> text_no_connect;
  Ref<Animator> Animator_human;
  std::string click = "click";

  // Found or read on the first frame.
  ObjectRef garage_controller;
  ObjectRef main_camera;
  ObjectRef effect_obj;
  std::string player_name;
  int32_t dialog_stage = 0;
  int32_t sex_charact = 0;
  bool check_connection = false;

  void Awake() override;
  void Start() override;

  void ButtonReview();
  void ButtonNo();
  void ButtonDelete();
  void ButtonGoToGP();
  void UpdateInformation();

  Routine Check_player_distance();
  Routine _netChecker();
  Routine DeleteTerminal();

 private:
  bool Russian() const;
  void PlayClick();
  void OpenStorePage();
  std::unique_ptr<net::WebRequest> probe_;  // kept while the checker waits on it
};

class Rating_terminal_spawn : public Component {
 public:
  static constexpr const char* kTypeName = "Rating_terminal_spawn";
  const FieldTable* readable_fields() const override;

  PrefabRef terminal;
  std::vector<ObjectRef> spawn_terminal_points;
  ObjectRef spawn_point;

  void Start() override;
};

}  // namespace zv::game
