// The wallet, the menus, the shop's exchange, the settings, the fade and the rent.
#include <gtest/gtest.h>

#include <limits>

#include "garage_world.h"

namespace zv::game::testing {
namespace {

using G = Garage_controller;

// The seeds go into the store before Start, because the saved values are read while the scene
// starts. Each one lies just outside its range or well past it: -50 and -1 come up to 0, and 25
// packs come down to the maximum of 20. Quality, volume and the player's name have no key here, so
// they show the defaults.
TEST(GarageStart, StoredValuesAreClampedAndAbsentOnesDefault) {
  GarageWorld w;
  w.store->SetInt("moneys_save", -50);
  w.store->SetInt("goldparts_save", -1);
  w.store->SetInt("secretpack_save", 25);
  GarageRun& r = w.Start();
  EXPECT_EQ(G::moneys, 0);
  EXPECT_EQ(G::gold_parts, 0);
  EXPECT_EQ(G::secretpack, 20);
  EXPECT_EQ(G::secretpack_maxcount, 20);
  EXPECT_EQ(G::game_quality, 1);
  EXPECT_FLOAT_EQ(r.garage().sound_volume, 0.7f);
  EXPECT_EQ(r.garage().shop_slot2_give_money, 500);
  EXPECT_EQ(r.Text("text_player_name"), "Player");
  // After the start the garage is closed: the main camera is on, and the garage's own panel,
  // camera and light are off.
  EXPECT_FALSE(r.Shown("ui_garage"));
  EXPECT_TRUE(r.Shown("Main Camera"));
  EXPECT_FALSE(r.Shown("garage_camera"));
  EXPECT_FALSE(r.Shown("garage_light"));
}

// No language key is stored, so the start chooses from the device code: uk and ru give 1, de gives
// 0. The choice is also written to the store, so a later start finds a key and need not ask the
// device.
TEST(GarageStart, FirstStartLanguageFollowsTheDevice) {
  for (auto [device, expected] : {std::pair{"uk", 1.0f}, {"de", 0.0f}, {"ru", 1.0f}}) {
    GarageWorld w(device);
    GarageRun& r = w.Start();
    EXPECT_EQ(r.garage().language_nomber, expected) << device;
    EXPECT_EQ(w.store->GetFloat("language"), expected) << device;
    EXPECT_EQ(r.Text("text_garage_button"), expected == 1 ? "Гараж" : "Garage") << device;
  }
}

TEST(GarageMenus, EnteringShowsTheMainMenuAndReenteringClosesTheOverlays) {
  GarageWorld w;
  GarageRun& r = w.Start();
  // The play count is cumulative, so the sound of one tap shows as a difference from a reading
  // taken just before it.
  const int before = r.clicks();
  ASSERT_TRUE(r.Click("button_garage_enter"));
  EXPECT_EQ(r.clicks(), before + 1);
  EXPECT_TRUE(r.garage().garage_active);
  EXPECT_TRUE(r.Shown("ui_mainpanel"));
  EXPECT_TRUE(r.Shown("ui_leftfeaturepanel"));
  EXPECT_TRUE(r.Shown("garage_camera"));
  EXPECT_FALSE(r.Shown("Main Camera"));
  EXPECT_TRUE(r.Shown("garage_light_ceiling"));
  EXPECT_TRUE(r.Shown("my_garage_text"));
  EXPECT_FALSE(r.Shown("shop_text"));
  ASSERT_TRUE(r.Click("button_shop_enter"));
  EXPECT_TRUE(r.Shown("ui_shoppanel"));
  EXPECT_TRUE(r.Shown("shop_avatar"));
  EXPECT_FALSE(r.Shown("my_garage_avatar"));
  // The exit is tapped while the shop is still open. This leaves an overlay for the second entry
  // to close, and the checks after it depend on that.
  ASSERT_TRUE(r.Click("button_garage_exit"));
  EXPECT_FALSE(r.Shown("ui_garage"));
  // This is a static flag that GarageWorld sets to false, so a true value here comes from this
  // run.
  EXPECT_TRUE(UIGame_promt::close_window_promt);
  EXPECT_TRUE(r.Shown("garage_light"));  // the lights stay on once opened
  ASSERT_TRUE(r.Click("button_garage_enter"));
  EXPECT_TRUE(r.Shown("ui_mainpanel"));
  EXPECT_FALSE(r.Shown("ui_shoppanel"));
  EXPECT_FALSE(r.Shown("ui_settingpanel"));
  EXPECT_EQ(r.garage().selector_garage_names, 1);
}

TEST(GarageMenus, UpgradeAndTuningMenusSwitchPanelsAndTitle) {
  GarageWorld w;
  GarageRun& r = w.Start();
  r.OpenGarage(2);
  EXPECT_FALSE(r.Shown("ui_mainpanel"));
  EXPECT_TRUE(r.Shown("ui_upgradepanel"));
  EXPECT_EQ(r.Text("text_menugarage_name"), "upgrades");
  EXPECT_EQ(r.Find("maingarage_image")->GetComponent<UiImage>()->sprite,
            r.garage().upgrademenu_icon);
  // Tuning is reached through upgrades and its exit leads back there, so returning to the main
  // menu takes two taps, each with its own title.
  ASSERT_TRUE(r.Click("button_tuning_enter"));
  EXPECT_TRUE(r.Shown("ui_tuningpanel"));
  EXPECT_FALSE(r.Shown("ui_leftfeaturepanel"));
  EXPECT_TRUE(r.Shown("Panel_wheelpanels"));
  EXPECT_EQ(r.Text("text_menugarage_name"), "tuning");
  ASSERT_TRUE(r.Click("button_tuning_exit_to_upgrademenu"));
  EXPECT_TRUE(r.Shown("ui_upgradepanel"));
  ASSERT_TRUE(r.Click("button_upgrade_exit_to_maingarage"));
  EXPECT_TRUE(r.Shown("ui_mainpanel"));
  EXPECT_EQ(r.Text("text_menugarage_name"), "my garage");
}

// One row of the exchange table: the balances before, the slot tapped and the balances after. A
// refused exchange leaves both balances alone and opens the shop again, which shop_reopened marks.
struct Exchange {
  int32_t money, parts;
  const char* button;
  int32_t money_after, parts_after;
  bool shop_reopened;
};

// Slot 2 gives 500 money for one part and slot 3 gives one part for 800 money. The rows sit on
// both sides of each price: 0 parts is refused while 1 part turns 100 into 600, and 799 is refused
// while 800 leaves 0.
TEST(GarageShop, ExchangesAtTheirBoundaries) {
  const Exchange cases[] = {
      {100, 0, "button_shop_slot2", 100, 0, true},
      {100, 1, "button_shop_slot2", 600, 0, false},
      {799, 2, "button_shop_slot3", 799, 2, true},
      {800, 2, "button_shop_slot3", 0, 3, false},
  };
  for (const Exchange& c : cases) {
    // Each row gets a new world and so an empty store. Without it, a key saved by an earlier row
    // would spoil the HasKey check.
    GarageWorld w;
    GarageRun& r = w.Start();
    // The balances are static and the start loads them from the store, so they are set after
    // Start. Setting them directly also leaves the store without keys, and a key found later must
    // come from the exchange.
    G::moneys = c.money;
    G::gold_parts = c.parts;
    r.OpenGarage();
    r.Click("button_shop_enter");
    const int before = r.clicks();
    ASSERT_TRUE(r.Click(c.button));
    EXPECT_EQ(G::moneys, c.money_after) << c.button << " " << c.money;
    EXPECT_EQ(G::gold_parts, c.parts_after) << c.button << " " << c.money;
    EXPECT_TRUE(r.Shown("ui_shoppanel"));
    // A refusal is heard twice, once for the tap and once for the shop opening again. A paid
    // exchange is heard once.
    EXPECT_EQ(r.clicks(), before + (c.shop_reopened ? 2 : 1));
    EXPECT_EQ(w.store->HasKey("moneys_save"), !c.shop_reopened);
    if (!c.shop_reopened) {
      EXPECT_EQ(w.store->GetInt("moneys_save"), c.money_after);
      EXPECT_EQ(w.store->GetInt("goldparts_save"), c.parts_after);
      EXPECT_EQ(r.Text("text_money"), std::to_string(c.money_after));
    }
  }
}

TEST(GarageShop, SlotButtonsAreLabelled) {
  GarageWorld w;
  GarageRun& r = w.Start();
  // The slot 1 label is the same Russian word in both languages, unlike the names of the slots.
  // The other two labels are the prices that the exchanges charge: 1 part and 800 money.
  EXPECT_EQ(r.Text("text_shop_slot1_button"), "смотреть");
  EXPECT_EQ(r.Text("text_shop_slot2_button"), "1");
  EXPECT_EQ(r.Text("text_shop_slot3_button"), "800");
}

TEST(GarageSettings, PressingLowTwiceSwitchesOnceToPresetOne) {
  GarageWorld w;
  GarageRun& r = w.Start();
  // The saved choice and the renderer's level are numbered differently. The default choice 1 goes
  // with level 3, and the low choice is saved as 2 but sets level 1.
  EXPECT_EQ(r.graphics->quality_level(), 3);
  r.OpenGarage();
  r.Click("button_setting_enter");
  EXPECT_TRUE(r.Shown("setting_text"));
  int before = r.clicks();
  ASSERT_TRUE(r.Click("button_quality_low"));
  EXPECT_EQ(r.clicks(), before + 1);
  EXPECT_EQ(w.store->GetInt("GameQuality"), 2);
  EXPECT_EQ(r.graphics->quality_level(), 1);
  // The chosen quality has the darker label and the other one the lighter, so the colours show
  // which is in force.
  EXPECT_EQ(r.Find("text_button_quality_low")->GetComponent<UiText>()->color,
            (Color{0.45f, 0.45f, 0.45f, 1}));
  EXPECT_EQ(r.Find("text_button_quality_high")->GetComponent<UiText>()->color,
            (Color{0.85f, 0.85f, 0.85f, 1}));
  before = r.clicks();
  ASSERT_TRUE(r.Click("button_quality_low"));
  // The button is still shown and takes the second tap, so Click returns true. The unchanged count
  // shows that choosing the current quality again makes no sound.
  EXPECT_EQ(r.clicks(), before);
  // The stored choice takes effect at the next start.
  GarageRun& again = w.Start();
  EXPECT_EQ(again.graphics->quality_level(), 1);
}

TEST(GarageSettings, VolumeSliderSurvivesARestartAndDrivesTheMasterVolume) {
  GarageWorld w;
  GarageRun& r = w.Start();
  r.OpenGarage();
  r.Click("button_setting_enter");
  r.Find("ui_settings_sound_slider")->GetComponent<UiSlider>()->SetValue(0.25f);
  // The store is read before any frame passes, so moving the slider has to save at once. The mixer
  // is read after one step, which gives the controller a frame to pass the volume on.
  EXPECT_FLOAT_EQ(w.store->GetFloat("GameSoundVolume"), 0.25f);
  r.Step();
  EXPECT_FLOAT_EQ(r.mixer->master_volume(), 0.25f);
  GarageRun& again = w.Start();
  EXPECT_FLOAT_EQ(again.garage().sound_volume, 0.25f);
  // The new run has a new mixer, so 0.25 can have come only through the store. The run's
  // constructor has already played a frame, and no further step is needed.
  EXPECT_FLOAT_EQ(again.mixer->master_volume(), 0.25f);
  EXPECT_FLOAT_EQ(again.Find("ui_settings_sound_slider")->GetComponent<UiSlider>()->value(), 0.25f);
}

TEST(GarageSettings, PrivacyPolicyOpensTheConfiguredWebLinkOnly) {
  GarageWorld w;
  GarageRun& r = w.Start();
  r.OpenGarage();
  r.Click("button_setting_enter");
  ASSERT_TRUE(r.Click("button_privacy_policy"));
  ASSERT_EQ(r.links->opened.size(), 1u);
  EXPECT_EQ(r.links->opened[0], net::LinkSettings::BuildDefaults().privacy_policy);
  // Searching backwards from position 0 can match only at the start of the string, so this is a
  // prefix test.
  EXPECT_EQ(r.links->opened[0].rfind("https://", 0), 0u);
  // The link is replaced by one that is not a web address. The recorder must still hold the single
  // earlier entry, so the tap opens nothing.
  r.garage().privacy_policy_link = "file:///etc/passwd";
  r.Click("button_privacy_policy");
  EXPECT_EQ(r.links->opened.size(), 1u);
}

TEST(GarageFade, HoldsBlackThenClearsAndRestartsFromOpaque) {
  GarageWorld w;
  GarageRun& r = w.Start();
  G& g = r.garage();
  g.BlackOutDisplay();
  r.Step(0.05);
  EXPECT_TRUE(r.Shown("blackout_game"));
  EXPECT_FLOAT_EQ(g.blackout_a, 1.0f);
  r.Run(0.3, 0.05);
  EXPECT_LT(g.blackout_a, 1.0f);
  g.BlackOutDisplay();  // restarts at full black
  EXPECT_FLOAT_EQ(g.blackout_a, 1.0f);
  EXPECT_EQ(r.Find("blackout_game")->GetComponent<UiImage>()->color, (Color{0, 0, 0, 1}));
  // The restart puts the whole fade ahead again, and 0.9 seconds is enough to finish it. The
  // action flag is checked first, and the overlay is given one more frame to disappear.
  r.Run(0.9, 0.05);
  EXPECT_FALSE(g.BlackOutDisplay_action);
  r.Step(0.05);
  EXPECT_FALSE(r.Shown("blackout_game"));
}

TEST(GarageRent, FlagsAreClearedNextFrameAndEachHousePaysAtItsPeriod) {
  GarageWorld w;
  GarageRun& r = w.Start();
  r.Run(0.1);
  G& g = r.garage();
  G::moneys = 0;
  g.add_money_forPurchaseHouse3 = true;
  r.Step(0.02);
  EXPECT_FALSE(g.add_money_forPurchaseHouse3);
  // With the step before it, this comes to about 1.47 seconds after the flag was raised, and
  // nothing is paid yet. The next 0.1 seconds passes the end of house 3's period and brings in 1.
  r.Run(1.45);
  EXPECT_EQ(G::moneys, 0);  // the first payment comes one period after the start
  r.Run(0.1);
  EXPECT_EQ(G::moneys, 1);
  G::moneys = 0;
  // Ends the rent that house 3 is already paying, so that its earlier payments do not mix with the
  // three started below.
  g.StopAllCoroutines();
  g.add_money_forPurchaseHouse1 = true;
  g.add_money_forPurchaseHouse2 = true;
  g.add_money_forPurchaseHouse3 = true;
  r.Step(0.02);
  r.Run(60.0);
  // A payment lands on a frame and the periods need not be whole numbers of 0.02 second frames.
  // The total over a minute may therefore miss 200 by a few.
  EXPECT_NEAR(G::moneys, 200, 4);
}

TEST(GarageWallet, AdditionsStopAtTheMaximum) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // A plain sum here would pass the int32_t range by one, so the result is held at the maximum.
  // The next case reaches the maximum exactly and the third is an ordinary sum.
  EXPECT_EQ(G::AddSaturating(kMax - 2, 3), kMax);
  EXPECT_EQ(G::AddSaturating(kMax - 3, 3), kMax);
  EXPECT_EQ(G::AddSaturating(10, 3), 13);
  GarageWorld w;
  GarageRun& r = w.Start();
  G::moneys = kMax - 1;
  r.garage().add_money_forPurchaseHouse1 = true;
  // The balance starts one below the maximum, so the first payment fills it. It must stay there
  // however much the house pays in the four seconds.
  r.Run(4);
  EXPECT_EQ(G::moneys, kMax);
}

// Near the ceiling an exchange that could not pay its whole gain takes nothing either.
TEST(GarageWallet, AnExchangeThatCannotPayInFullDoesNothing) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t money, parts;
    const char* button;
    int32_t money_after, parts_after;
  };
  const Case cases[] = {
      {kMax - 499, 3, "button_shop_slot2", kMax - 499, 3},  // 500 would pass the ceiling
      {kMax - 500, 3, "button_shop_slot2", kMax, 2},        // exactly fits
      {900, kMax, "button_shop_slot3", 900, kMax},          // one more part does not fit
      {900, kMax - 1, "button_shop_slot3", 100, kMax},
  };
  for (const Case& c : cases) {
    GarageWorld w;
    GarageRun& r = w.Start();
    G::moneys = c.money;
    G::gold_parts = c.parts;
    r.OpenGarage();
    r.Click("button_shop_enter");
    ASSERT_TRUE(r.Click(c.button));
    EXPECT_EQ(G::moneys, c.money_after) << c.button << " " << c.money;
    EXPECT_EQ(G::gold_parts, c.parts_after) << c.button << " " << c.money;
    // Money changes in both rows that pay, so comparing it alone tells a paid row from a refused
    // one. In the last row 900 - 800 leaves 100 and the parts reach the maximum exactly.
    const bool paid = c.money_after != c.money;
    EXPECT_EQ(w.store->HasKey("moneys_save"), paid) << c.button << " " << c.money;
    EXPECT_EQ(w.store->HasKey("goldparts_save"), paid) << c.button << " " << c.money;
  }
}

}  // namespace
}  // namespace zv::game::testing
