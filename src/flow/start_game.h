// Start_game: the main menu. Continue the saved game, start a new one (the store is wiped,
// keeping only the "never rate" choice), or open the maker's other games. A new game shows
// both characters; the chosen one dances while the camera glides to them, and a name of at
// least three characters loads the city. While idle the camera drifts between two viewpoints
// and a tip line shows a random tip, which the player can change.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv {
class Animator;
}

namespace zv::game {

class Start_game : public Component {
 public:
  static constexpr const char* kTypeName = "Start_game";
  const FieldTable* readable_fields() const override;
  static constexpr int kCityScene = 2;
  static constexpr int kMinNameLength = 3;  // characters (code points)
  static constexpr float kDriftHalfPeriod = 25;
  static constexpr Color kContinueShown{0.783f, 0.783f, 0.783f, 1};
  static constexpr Color kContinueDimmed{0.245f, 0.245f, 0.245f, 1};
  static constexpr Color kErrorColor{1, 0.43f, 0.43f, 1};

  // Bound in the scene.
  ObjectRef Main_camera;
  ObjectRef MainCharacter_man;
  ObjectRef MainCharacter_woman;
  Ref<Animator> Animator_man;
  Ref<Animator> Animator_woman;
  ObjectRef camera_default_point0;
  ObjectRef camera_default_point1;
  ObjectRef camera_choosemenu_point;
  ObjectRef camera_man_point;
  ObjectRef camera_woman_point;
  ObjectRef UI_main_start;
  ObjectRef UI_choose_character;
  ObjectRef UI_choose_character_name;
  ObjectRef input_error_text;
  Ref<UiInputField> name_field;
  Ref<UiText> text_game_name;
  Ref<UiText> text_button_continue;
  Ref<UiText> text_button_newgame;
  Ref<UiText> text_button_othergames;
  Ref<UiText> text_advice;
  Ref<UiText> text_choose_character;
  Ref<UiText> text_error_name;
  Ref<UiText> text_header_choose_name;
  Ref<UiText> text_button_name_select;
  std::vector<std::string> ru_advices;
  std::vector<std::string> en_advices;

  bool main_menu = false;
  bool choose_menu = false;
  bool choose_menu_selected = false;
  bool choose_man = false;
  bool choose_woman = false;
  std::string player_name;
  bool input_error = false;
  float input_error_timer = 0;
  float input_error_text_a = 0;
  float cam_move_timer = 0;
  float language_nomber = 0;
  int advice_nomber = 0;
  int last_advice_nomber = 0;
  std::string click_sound = "click";
  // The maker's page of other games; the build's configured link when empty.
  std::string other_games_link;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ButtonContinueGame();
  void ButtonNewGame();
  void ButtonOtherGames();
  void ButtonNextAdvice();
  void ButtonChoose(int sexual);
  void ButtonStartGame();
  void InputError();

  Routine Move_camera_to_human();
  Routine Animation_choose_man();
  Routine Animation_choose_woman();

 private:
  const std::vector<std::string>& Advices() const;
  void ShowAdvice(int index);
  void FillTexts();
  void ErrorLineStep(float dt);
  void IdleCameraStep(float dt);
  void GlideCamera(const ObjectRef& target, float dt);
  void ShowScreens(bool main, bool choice, bool name, bool characters);
  Routine Dance(Ref<Animator> animator);
  void PlayClick();
};

}  // namespace zv::game
