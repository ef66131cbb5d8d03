// Engine upgrades: the level tables on the real car controller, the purchase rules, the bars.
#include <gtest/gtest.h>

#include "garage_world.h"
#include "platform/carkit/car_controller.h"

namespace zv::game::testing {
namespace {

using G = Garage_controller;

// Reads the value from the car's own controller, so the tests check what reaches the car and not
// just what the garage remembers.
float EnginePower(GarageRun& r) {
  return r.Find("main_game_car")->GetComponent<CarController>()->engine_power;
}
float SpeedLimit(GarageRun& r) {
  return r.Find("main_game_car")->GetComponent<CarController>()->max_forward_speed_kmh;
}
// Counts the lit marks from 1 to 6 without looking at which ones they are. The argument is the
// middle of the object's name, powerengine or maxspeed.
int MarksLit(GarageRun& r, const std::string& what) {
  int n = 0;
  for (int i = 1; i <= 6; ++i) n += r.Shown("green_" + what + "_lvl_" + std::to_string(i));
  return n;
}

// What both upgrades give and show at one level. Prices and control are strings because they are
// compared with labels on the screen. A price belongs to the step to the next level, so at level
// 6, where there is none, it reads 0.
struct LevelRow {
  int level;
  float power, speed;
  const char* power_money;
  const char* power_parts;
  const char* speed_money;
  const char* speed_parts;
  const char* control;
};

TEST(Upgrades, LevelTableAtZeroThreeAndSix) {
  const LevelRow rows[] = {
      {0, 60, 100, "600", "1", "500", "1", "3.6"},
      {3, 97, 130, "3800", "4", "3300", "4", "6.8"},
      {6, 150, 180, "0", "0", "0", "0", "10.0"},
  };
  for (const LevelRow& row : rows) {
    GarageWorld w;
    // Both levels are stored before Start, so the row comes from loading alone and no purchase is
    // involved.
    w.store->SetInt("power_engine_lvl_save", row.level);
    w.store->SetInt("maxspeed_lvl_save", row.level);
    GarageRun& r = w.Start();
    r.OpenGarage(2);
    EXPECT_FLOAT_EQ(EnginePower(r), row.power) << row.level;
    EXPECT_FLOAT_EQ(SpeedLimit(r), row.speed) << row.level;
    EXPECT_EQ(r.Text("text_button_upgrade_power_money_cost"), row.power_money);
    EXPECT_EQ(r.Text("text_button_upgrade_power_goldpart_cost"), row.power_parts);
    EXPECT_EQ(r.Text("text_button_upgrade_speed_money_cost"), row.speed_money);
    EXPECT_EQ(r.Text("text_button_upgrade_speed_goldpart_cost"), row.speed_parts);
    EXPECT_EQ(r.Text("text_feature_control_float"), row.control);
    EXPECT_EQ(MarksLit(r, "powerengine"), row.level);
    EXPECT_EQ(MarksLit(r, "maxspeed"), row.level);
    // At the top the "max lvl" label takes the place of the price panel, and the button goes away
    // so that no further level can be bought.
    const bool top = row.level == 6;
    EXPECT_EQ(r.Shown("textobj_button_upgrade_power_maxlvl"), top);
    EXPECT_EQ(r.Shown("buttonpanel_cost_powerupgrade"), !top);
    EXPECT_EQ(r.Shown("button_upgrade_maxspeed"), !top);
    EXPECT_EQ(r.Text("text_upgrade_powerengine_name"), "power (" + std::to_string(row.level) + ")");
    if (top) {
      EXPECT_FLOAT_EQ(r.Find("feature_power_line")->transform().local_scale().x, 1.0f);
      EXPECT_EQ(r.Text("text_feature_power_float"), "10.0");
    }
  }
}

TEST(Upgrades, APurchaseNeedsBothPrices) {
  GarageWorld w;
  // 600 covers the money price of the first level, but there are no gold parts and one is needed.
  // The tap must open the shop and take nothing, not even the money that would be enough.
  w.store->SetInt("moneys_save", 600);
  GarageRun& r = w.Start();
  r.OpenGarage(2);
  ASSERT_TRUE(r.Click("button_upgrade_powerengine"));
  EXPECT_TRUE(r.Shown("ui_shoppanel"));
  EXPECT_EQ(r.garage().power_engine_lvl, 0);
  EXPECT_EQ(G::moneys, 600);
  EXPECT_FALSE(w.store->HasKey("power_engine_lvl_save"));

  r.Click("button_shop_exit");
  // Both balances now match their prices exactly, so the purchase leaves 0 of each.
  G::gold_parts = 1;
  const float before = r.Find("garage_car")->transform().position().y;
  ASSERT_TRUE(r.Click("button_upgrade_powerengine"));
  EXPECT_EQ(G::moneys, 0);
  EXPECT_EQ(G::gold_parts, 0);
  EXPECT_EQ(r.garage().power_engine_lvl, 1);
  EXPECT_FLOAT_EQ(EnginePower(r), 70);
  EXPECT_EQ(MarksLit(r, "powerengine"), 1);
  // The labels already show the price of level 2, so the purchase refreshes the panel as well as
  // the car.
  EXPECT_EQ(r.Text("text_button_upgrade_power_money_cost"), "1500");
  EXPECT_EQ(r.Text("text_button_upgrade_power_goldpart_cost"), "2");
  EXPECT_EQ(r.Text("text_feature_power_float"), "2.9");
  // The bar's scale is a tenth of the number shown: 2.9 gives 0.29, and 10.0 fills it.
  EXPECT_NEAR(r.Find("feature_power_line")->transform().local_scale().x, 0.29f, 1e-5);
  EXPECT_EQ(w.store->GetInt("power_engine_lvl_save"), 1);
  EXPECT_EQ(w.store->GetInt("moneys_save"), 0);
  EXPECT_EQ(w.store->GetInt("goldparts_save"), 0);
  EXPECT_NEAR(r.Find("garage_car")->transform().position().y, before + 0.2f, 1e-4);
}

// The balances equal the last prices, 6500 money and 7 parts. A balance equal to the price is
// therefore enough, and it may fall to 0.
TEST(Upgrades, TheLastSpeedLevelCanTakeEveryCoin) {
  GarageWorld w;
  w.store->SetInt("maxspeed_lvl_save", 5);
  w.store->SetInt("moneys_save", 6500);
  w.store->SetInt("goldparts_save", 7);
  GarageRun& r = w.Start();
  r.OpenGarage(2);
  ASSERT_TRUE(r.Click("button_upgrade_maxspeed"));
  EXPECT_EQ(G::moneys, 0);
  EXPECT_EQ(G::gold_parts, 0);
  EXPECT_FLOAT_EQ(SpeedLimit(r), 180);
  EXPECT_FALSE(r.Shown("button_upgrade_maxspeed"));  // no purchase past the top
}

TEST(Upgrades, ARestartAtLevelFourGivesItsPowerWithoutAPurchase) {
  GarageWorld w;
  w.store->SetInt("power_engine_lvl_save", 4);
  GarageRun& r = w.Start();
  // The garage is never opened here, so the stored level has to reach the car during the start.
  EXPECT_FLOAT_EQ(EnginePower(r), 115);
}

// A level outside 0..6 (an old or edited save) gets the clamped row from the first refresh;
// before, the kit kept its own top values until the garage was opened.
TEST(Upgrades, AnOutOfRangeStoredLevelAppliesItsClampedRowFromTheFirstRefresh) {
  GarageWorld w;
  // One level lies above the range and one below, so 9 becomes 6 and -3 becomes 0. The car must
  // have their power of 150 and speed of 100 before the garage is opened.
  w.store->SetInt("power_engine_lvl_save", 9);
  w.store->SetInt("maxspeed_lvl_save", -3);
  GarageRun& r = w.Start();
  EXPECT_EQ(r.garage().power_engine_lvl, 6);
  EXPECT_EQ(r.garage().maxspeed_lvl, 0);
  EXPECT_FLOAT_EQ(EnginePower(r), 150);
  EXPECT_FLOAT_EQ(SpeedLimit(r), 100);
  // 500 is the price at level 0, so the price too is looked up with the clamped level and not with
  // -3.
  EXPECT_EQ(r.garage().current_cost_money_upgrade_maxspeed, 500);
  r.OpenGarage(2);
  EXPECT_TRUE(r.Shown("textobj_button_upgrade_power_maxlvl"));
  EXPECT_EQ(MarksLit(r, "powerengine"), 6);
  EXPECT_EQ(w.store->GetInt("power_engine_lvl_save"), 9);  // not rewritten until a purchase
}

}  // namespace
}  // namespace zv::game::testing
