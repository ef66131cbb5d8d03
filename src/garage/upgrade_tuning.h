// Upgrade_tuning: the tuning catalogue of the garage (wheels, body colour, window tint,
// suspension, spoiler). It keeps what is chosen, bought and still locked, stores it, draws
// the five pages of the tuning menu and applies every choice to both the city car and the
// display car in the garage. It sits beside Garage_controller, whose wallet it charges.
//
// Numbered series of scene objects are arrays indexed by the number in their names:
// `Button_select_wheel[3]` is the object "Button_select_wheel3"; slots without such a name
// stay empty. Tint and suspension are indexed by choice (1 tint 0 / neutral, 2 tint 50 /
// down, 3 tint 90 / up); spoiler buttons and marks by choice (1 no spoiler, 2..4 spoilers).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/render/material.h"
#include "platform/ui/ui_elements.h"

namespace zv::game {

class Garage_controller;

class Upgrade_tuning : public Component {
 public:
  static constexpr const char* kTypeName = "Upgrade_tuning";
  const FieldTable* readable_fields() const override;
  enum Page { kWheels, kColors, kTinted, kSuspens, kSpoiler, kPageCount };
  enum Corner { kFL, kFR, kBL, kBR };

  // Choices, 1-based.
  int32_t my_wheels = 1, my_color = 1, my_suspension = 1, my_tinted = 1, my_spoiler = 1;
  float random_color_r = 0, random_color_g = 0, random_color_b = 0;  // 0..99

  // Prices (the scene's configuration).
  std::array<int32_t, 7> cost_wheel{0, 0, 1500, 2500, 3500, 5000, 7000};  // [2..6]
  std::array<int32_t, 4> cost_spoiler{0, 2000, 4000, 6000};               // [1..3]
  int32_t cost_all_colors = 300;
  int32_t cost_all_tinted = 200;
  int32_t cost_all_suspens = 400;
  std::array<Color, 5> car_color{Color{1, 1, 1, 1}, Color{0.78f, 0.08f, 0.08f, 1},
                                 Color{0.1f, 0.32f, 0.82f, 1}, Color{0.93f, 0.93f, 0.93f, 1},
                                 Color{0.06f, 0.06f, 0.07f, 1}};  // car_color_1..4 at [1..4]

  // True while the item is still locked (the names notwithstanding).
  std::array<bool, 7> unlock_wheel{};       // [3..6]
  std::array<bool, 4> unlock_spoiler{};     // [2..3]; spoilers start locked on creation
  std::array<bool, 7> wheel_purchased{};    // [2..6]
  std::array<bool, 4> spoiler_purchased{};  // [1..3]

  std::string select_text_eng = "owned";
  std::string select_text_rus = "куплено";
  std::string select_text_multilang;
  std::string click_sound = "click";
  std::string purchased_sound = "coin";
  std::string install_sound = "door_close";
  std::string painting_sound = "gold_part";

  // Pages.
  std::array<ObjectRef, kPageCount> page_panels;    // Panel_wheelpanels .. Panel_spoilerpanels
  std::array<Ref<UiImage>, kPageCount> page_icons;  // icon_wheel_select .. icon_spoiler_select
  std::array<Ref<UiText>, kPageCount> page_texts;   // text_change_wheels .. text_change_spoiler
  // Wheels.
  std::array<ObjectRef, 7> Button_select_wheel, Image_ok_corner_wheel;  // [1..6]
  std::array<ObjectRef, 7> panel_cost_in_wheel;                         // [2..6]
  std::array<Ref<UiText>, 7> text_cost_moneys_wheel;                    // [2..6]
  std::array<ObjectRef, 7> Image_block_corner_wheel;                    // [3..6]
  std::array<Ref<UiText>, 7> text_wheel_select;  // text_wheel1_select .. [1..6]
  // Colours.
  std::array<ObjectRef, 5> Button_select_color, Image_ok_corner_color;  // [1..4]
  ObjectRef Button_select_colorrandom;
  std::array<Ref<UiText>, 5> text_cost_moneys_color;  // [1..4]
  Ref<UiText> text_cost_moneys_colorrandom;
  // Tint and suspension, by choice.
  std::array<ObjectRef, 4> Button_select_tinted, Image_ok_corner_tinted;
  std::array<Ref<UiText>, 4> text_cost_moneys_tinted;
  std::array<ObjectRef, 4> Button_select_suspens, Image_ok_corner_suspens;
  std::array<Ref<UiText>, 4> text_cost_moneys_suspens;
  // Spoilers: buttons and marks by choice [1..4]; prices and labels by spoiler [1..3].
  std::array<ObjectRef, 5> Button_select_spoiler, Image_ok_corner_spoiler;
  std::array<ObjectRef, 4> panel_cost_in_spoiler;
  std::array<Ref<UiText>, 4> text_cost_moneys_spoiler;
  std::array<ObjectRef, 4> Image_block_corner_spoiler;  // [2..3]
  Ref<UiText> text_nospoiler_select;
  std::array<Ref<UiText>, 4> text_spoiler_select;  // [1..3]

  // The two cars.
  ObjectRef main_game_car;
  ObjectRef garage_car;
  ObjectRef garage_car_body;
  ObjectRef game_car_wheel_FR_collider, game_car_wheel_FL_collider, game_car_wheel_BR_collider,
      game_car_wheel_BL_collider;
  // Shared with every renderer of both cars' bodies and windows.
  MaterialPtr car_body;
  MaterialPtr car_glass;
  // game_wheel_01_FL .. game_wheel_06_BR as game_wheel[set][corner].
  std::array<std::array<ObjectRef, 4>, 7> game_wheel;
  std::array<ObjectRef, 7> garage_group_wheels;                   // [1..6]
  std::array<ObjectRef, 4> game_car_spoiler, garage_car_spoiler;  // [1..3]

  Upgrade_tuning();
  void Awake() override;
  void Start() override;

  void button_select_menu_changewheels() { SelectPage(kWheels); }
  void button_select_menu_changecolors() { SelectPage(kColors); }
  void button_select_menu_changetinted() { SelectPage(kTinted); }
  void button_select_menu_changesuspens() { SelectPage(kSuspens); }
  void button_select_menu_changespoiler() { SelectPage(kSpoiler); }
  // Wheel set 1 is free; 2..6 are bought on their first selection.
  void button_select_wheel(int set);
  void button_select_color(int nomber_color);
  void button_select_tinted(int nomber_tinted);
  void button_select_suspension(int nomber_suspens);
  void button_select_no_spoiler();
  void button_select_spoiler(int spoiler);  // 1..3
  void InsertAllParametrs();

  // Applying the choices to the cars.
  void SearchWheelsCollidersOnScene();
  void AssignColor();
  void AssignTinted();
  void AssignSuspension();
  void AssignSpoiler();
  void DapCar();
  void ShowWheelSet(int set);
  void PlaceGarageCar();

 private:
  Garage_controller* garage() const;
  void Play(const std::string& clip);
  void SelectPage(Page page);
  // Sets the choice and finishes a selection: spoiler application, hop, redraws.
  void FinishSelection(bool spoiler);
  // True when the wallet holds `price`; otherwise opens the shop and returns false.
  bool CanPayOrOpenShop(int32_t price);
  void DrawWheels();
  void DrawColors();
  void DrawTintAndSuspension();
  void DrawSpoilers();
};

}  // namespace zv::game
