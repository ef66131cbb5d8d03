/*
 * Plays the nitro boost and the exhaust smoke on a small car scene, in frames of 0.01 s. Make()
 * fills the store, then loads scene 0, whose callback builds the car and keeps raw pointers to its
 * parts; Run() moves time on. Make() must come first in a test, because the pointers hold nothing
 * before it.
 */
#include "car/nitro.h"

#include <gtest/gtest.h>

#include "car/exhaust_gas_control.h"
#include "car/game_control.h"
#include "platform/carkit/car_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"

namespace zv::game {
namespace {

class NitroTest : public ::testing::Test {
 protected:
  NitroTest() : store_(Store::OpenInMemory(log_)), engine_(log_, *store_) { log_.SilenceStderr(); }
  void Make(bool unlocked) {
    if (unlocked) store_->SetInt("nitro_unlocked", 1);
    // The flag is static and outlives a test, so a value left by an earlier one is cleared before
    // the scene loads.
    Nitro::nitro_unlocked = false;
    engine_.RegisterScene(0, [this](Scene& s) {
      GameObject* car = s.CreateObject("main_game_car");
      cc_ = car->AddComponent<CarController>();
      cc_->engine_power = 200;
      cc_->max_forward_speed_kmh = 180;
      n_ = car->AddComponent<Nitro>();
      n_->nitro_maxtimer = 4;
      n_->nitro_reload_maxtimer = 10;
      n_->nitro_button = button_ = s.CreateObject("nitro_button");
      n_->nitro_panel = panel_ = s.CreateObject("nitro_panel");
      n_->nitro_panel_line = s.CreateObject("nitro_panel_line", panel_);
      n_->nitro_effect_1 = flame_ = s.CreateObject("nitro_effect_1");
      n_->nitro_effect_2 = s.CreateObject("nitro_effect_2");
      n_->nitro_sound = s.CreateObject("nitro_sound")->AddComponent<AudioSource>();
      smoke_ = s.CreateObject("normalExhaustGas1");
      car->AddComponent<Exhaust_Gas_control>()->normalExhaustGas1 = smoke_;
    });
    engine_.LoadSceneNow(0);
  }
  void Run(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under 345 still gives
    // 345 frames.
    for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) engine_.Frame(0.01);
  }

  Log log_;
  std::unique_ptr<Store> store_;
  Engine engine_;
  CarController* cc_;
  Nitro* n_;
  GameObject *button_, *panel_, *flame_, *smoke_;
};

TEST_F(NitroTest, LockedShowsNeitherButtonNorBar) {
  Make(false);
  Run(3);
  EXPECT_FALSE(button_->activeSelf());
  EXPECT_FALSE(panel_->activeSelf());
  Nitro::nitro_unlocked = true;  // the last pack collected
  Run(0.01);
  EXPECT_TRUE(button_->activeSelf());
}

TEST_F(NitroTest, BoostTimelineRestoresTheSavedSettingsAndTheButtonComesBack) {
  Make(true);
  Run(0.1);
  ASSERT_TRUE(button_->activeSelf());
  n_->Call("Nitro_begin");
  // The boost triples the power (200 to 600) and raises the top speed by 1.3 (180 to 234).
  EXPECT_FLOAT_EQ(cc_->engine_power, 600);
  EXPECT_FLOAT_EQ(cc_->max_forward_speed_kmh, 234);
  EXPECT_TRUE(flame_->activeSelf());
  Run(0.01);
  EXPECT_FALSE(button_->activeSelf());
  EXPECT_TRUE(panel_->activeSelf());
  Run(3.45);  // B - 0.5 = 3.5 s from the press
  EXPECT_FLOAT_EQ(cc_->engine_power, 600);
  // The frames so far add up to 3.46 s; these six reach 3.52 s, just past the end at 3.5 s.
  Run(0.06);
  EXPECT_FLOAT_EQ(cc_->engine_power, 200);
  EXPECT_FLOAT_EQ(cc_->max_forward_speed_kmh, 180);
  EXPECT_FALSE(flame_->activeSelf());
  // The button returns about R - 0.5 s after the boost timer has run out (at B).
  Run(0.5 + 9.4);
  // Now 13.42 s from the press, with the return due near 4 + 10 - 0.5 = 13.5 s; the next run
  // reaches 13.62 s.
  EXPECT_FALSE(button_->activeSelf());
  Run(0.2);
  EXPECT_TRUE(button_->activeSelf());
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(NitroTest, ExhaustFollowsTheInCarFlagWithinAThirdOfASecond) {
  Make(false);
  GameControl::driving = true;
  Run(0.31);
  EXPECT_TRUE(smoke_->activeSelf());
  GameControl::driving = false;
  Run(0.31);
  EXPECT_FALSE(smoke_->activeSelf());
}

}  // namespace
}  // namespace zv::game
