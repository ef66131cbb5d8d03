/*
 * Builds one canvas with three screens of the same size on it: the main one, the choice of
 * character and the entry of a name. Only the main screen starts visible; the others are hidden
 * once they are filled. As the widgets are made, those needed later are stored in fields of
 * Start_game, and the two right-hand panels go to the fitting component. Control comes back
 * through the buttons, each of which names an operation and has Start_game as its target.
 */
#include "scenes/menu/menu_ui.h"

#include "flow/start_game.h"
#include "flow/ui_ratio_size.h"
#include "scenes/common/ui_build.h"

namespace zv::menu {

namespace {

using scenes::UiBox;
using scenes::UiLabel;
using scenes::UiPicture;

constexpr Color kWhite{1, 1, 1, 1};
// The alpha of 0.72 lets the stage show through the panels.
constexpr Color kSheet{0.07f, 0.09f, 0.14f, 0.72f};
constexpr Color kBlue{0.13f, 0.5f, 0.95f, 1};
constexpr Color kGreen{0.2f, 0.72f, 0.34f, 1};
constexpr Color kGrey{0.3f, 0.33f, 0.4f, 1};
constexpr Color kOrange{0.96f, 0.55f, 0.13f, 1};

// `operation` is plain text, so the compiler can't catch a misspelt or renamed one; change it
// together with the menu's side. `argument` lets several buttons share one operation.
GameObject* Button(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                   Vec2 size, Color color, const char* sprite, game::Start_game& menu,
                   const char* operation, const char* argument = "") {
  GameObject* b = UiPicture(scene, name, parent, anchor, pos, size, color, sprite)->gameObject();
  b->AddComponent<UiButton>()->on_click = {&menu, operation, argument};
  return b;
}

// A wide button with its label, the label bound to the menu's text field `target`.
void LabelledButton(Scene& scene, const std::string& name, const std::string& label_name,
                    GameObject* panel, float y, Color color, game::Start_game& menu,
                    const char* operation, Ref<UiText>& target) {
  // y runs from the panel's top edge down to the button's. The main screen uses -30, -175 and
  // -320: at 118 high, that leaves 27 between buttons, and the last ends at 438 of the panel's
  // 470.
  GameObject* b = Button(scene, name, panel, {0.5f, 1}, {0, y}, {480, 118}, color, "button_big",
                         menu, operation);
  target = UiLabel(scene, label_name, b, {0.5f, 0.5f}, {0, 4}, {440, 90}, 50);
}

void BuildMainScreen(Scene& scene, GameObject* canvas, game::Start_game& m,
                     game::UI_ratio_size_startmenu& fit) {
  GameObject* main = UiBox(scene, "UI_main_start", canvas, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  m.UI_main_start = main;
  m.text_game_name = UiLabel(scene, "text_game_name", main, {0, 1}, {80, -50}, {1000, 160}, 120,
                             kWhite, UiText::Align::kLeft);

  GameObject* right =
      UiPicture(scene, "right_panel_main", main, {1, 1}, {-60, -110}, {560, 470}, kSheet, "sheet")
          ->gameObject();
  fit.right_panel_main = right;
  LabelledButton(scene, "button_continue", "text_button_continue", right, -30, kBlue, m,
                 "ButtonContinueGame", m.text_button_continue);
  LabelledButton(scene, "button_newgame", "text_button_newgame", right, -175, kGreen, m,
                 "ButtonNewGame", m.text_button_newgame);
  LabelledButton(scene, "button_othergames", "text_button_othergames", right, -320, kGrey, m,
                 "ButtonOtherGames", m.text_button_othergames);

  // Anchored to the bottom right corner, while the panel above hangs from the top right. At a
  // height of 1080 the upper one ends 580 from the top and this one begins at 1080 - 350 = 730, so
  // 150 stays free between them.
  GameObject* advice =
      UiPicture(scene, "right_panel_advice", main, {1, 0}, {-60, 50}, {560, 300}, kSheet, "sheet")
          ->gameObject();
  fit.right_panel_advice = advice;
  UiPicture(scene, "advice_icon", advice, {0, 1}, {26, -22}, {70, 70}, kOrange, "notification");
  // The icon ends at 22 + 70 = 92, so the text begins just below it at 96 and ends at 286 of the
  // panel's 300. A longer tip or a larger font has little room to spare.
  m.text_advice = UiLabel(scene, "text_advice", advice, {0.5f, 1}, {0, -96}, {500, 190}, 31, kWhite,
                          UiText::Align::kLeft);
  Button(scene, "button_next_advice", advice, {1, 1}, {-24, -20}, {90, 80}, kOrange, "arrow_right",
         m, "ButtonNextAdvice");
}

void BuildChoiceScreen(Scene& scene, GameObject* canvas, game::Start_game& m) {
  GameObject* choice =
      UiBox(scene, "UI_choose_character", canvas, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  m.UI_choose_character = choice;
  UiPicture(scene, "choose_header", choice, {0.5f, 1}, {0, -40}, {900, 120}, kSheet, "pill");
  m.text_choose_character =
      UiLabel(scene, "text_choose_character", choice, {0.5f, 1}, {0, -50}, {860, 100}, 60);
  // Under each character as the choice camera frames them.
  Button(scene, "button_choose_man", choice, {0.5f, 0}, {-255, 70}, {190, 190}, kBlue, "avatar_man",
         m, "ButtonChoose", "1");
  // Both buttons call the same operation, and only the argument tells the choices apart: "1" for
  // the man, "2" for the woman. Their offsets of -255 and 255 mirror each other, as the
  // characters' spots do.
  Button(scene, "button_choose_woman", choice, {0.5f, 0}, {255, 70}, {190, 190}, kOrange,
         "avatar_woman", m, "ButtonChoose", "2");
  choice->SetActive(false);
}

void BuildNameScreen(Scene& scene, GameObject* canvas, game::Start_game& m) {
  GameObject* screen =
      UiBox(scene, "UI_choose_character_name", canvas, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  m.UI_choose_character_name = screen;
  GameObject* panel =
      UiPicture(scene, "name_panel", screen, {1, 0.5f}, {-60, 0}, {720, 560}, kSheet, "sheet")
          ->gameObject();
  m.text_header_choose_name =
      UiLabel(scene, "text_header_choose_name", panel, {0.5f, 1}, {0, -30}, {660, 90}, 58);
  GameObject* field = UiPicture(scene, "name_field", panel, {0.5f, 1}, {0, -150}, {640, 120},
                                {0.97f, 0.97f, 0.98f, 1}, "rounded_panel")
                          ->gameObject();
  auto* input = field->AddComponent<UiInputField>();
  input->character_limit = kNameCharacterLimit;
  m.name_field = input;
  // The box and the label inside it are stored in separate fields, so the message can be shown or
  // hidden as a whole without touching its wording. It fits between the name field, which ends at
  // 270 from the panel's top, and the button, which begins at 560 - 158 = 402.
  GameObject* error = UiBox(scene, "input_error_text", panel, {0.5f, 1}, {0, -285}, {640, 60});
  m.input_error_text = error;
  m.text_error_name = UiLabel(scene, "text_error_name", error, {0.5f, 0.5f}, {0, 0}, {640, 60}, 38,
                              game::Start_game::kErrorColor);
  GameObject* select = Button(scene, "button_name_select", panel, {0.5f, 0}, {0, 40}, {460, 118},
                              kGreen, "button_big", m, "ButtonStartGame");
  m.text_button_name_select =
      UiLabel(scene, "text_button_name_select", select, {0.5f, 0.5f}, {0, 4}, {420, 90}, 50);
  // Hidden last, after its children are made; they stay out of sight with their parent.
  screen->SetActive(false);
}

}  // namespace

// Both components are filled in place through the references, so they must exist before this call.
// The main screen alone needs the fitting component.
void BuildMenuInterface(Scene& scene, game::Start_game& menu,
                        game::UI_ratio_size_startmenu& fitting) {
  GameObject* canvas = scenes::UiCanvas(scene, "Canvas");
  BuildMainScreen(scene, canvas, menu, fitting);
  BuildChoiceScreen(scene, canvas, menu);
  BuildNameScreen(scene, canvas, menu);
}

}  // namespace zv::menu
