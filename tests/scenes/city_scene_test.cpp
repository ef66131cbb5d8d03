// The city scene as the game builds it: the objects the controllers bind exist under the
// names the console uses.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

TEST(CityScene, BuildsTheNamedObjectsAndBindsTheFindCarButton) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  for (const char* name :
       {"main_game_car", "main_character_man", "Main Camera", "carpoint_player_spawn",
        "minimap_car_icon", "minimap_car_backflash", "button_find_teleport_car",
        "ui_panel_error_find_car", "text_near_road1", "text_near_road2", "Game_controller",
        "Garage_controller", "GameControl", "horn", "horn_2"}) {
    EXPECT_NE(t.scene().Find(name), nullptr) << name;
  }
  auto* button = t.scene().Find("button_find_teleport_car")->GetComponent<UiButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->on_click.Describe(), "Game_controller.ButtonTeleportMainCar()");
  // The spawn point rides with the car.
  GameObject* car = t.scene().Find("main_game_car");
  EXPECT_EQ(t.scene().Find("carpoint_player_spawn")->parent(), car);
  EXPECT_LT(Distance(t.scene().Find("carpoint_player_spawn")->transform().position(),
                     car->transform().position()), 3.0f);
}

}  // namespace
}  // namespace zv
