/*
 * Checks the rewarded advert from the watch button to the payment, the cooldown and the next load,
 * in a full city with a scripted provider. Provider settings passed to Start decide whether an
 * advert loads, what reward it reports and how many reward events it sends. A typical test waits
 * 1.6 s for the load, watches the advert through the buttons, then reads the money, the button
 * text and the provider's state.
 */
#include <gtest/gtest.h>

#include "ads/ads_city.h"

namespace zv::game {
namespace {

using testing::AdsCity;

struct ReclamTest : ::testing::Test {
  ReclamTest() {
    log.SilenceStderr();
    store->SetFloat("language", 0);
    // The money is a static value that outlives each city, so a sum left by an earlier test would
    // otherwise carry over.
    Garage_controller::moneys = 0;
  }
  AdsCity& Start(ads::ProviderSettings provider = {}) {
    city.reset();
    city = std::make_unique<AdsCity>(*store, "http://127.0.0.1:9/", provider);
    return *city;
  }
  // Loads, shows and watches an advert to its end through the watch button.
  void WatchToTheEnd(AdsCity& c) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
    ASSERT_TRUE(c.Click("button_watch_video"));
    c.Step();
    ASSERT_TRUE(c.ads->showing());
    // The close button is hidden until the countdown ends, and Click refuses a hidden button, so
    // the wait must outlast it.
    c.Run(15.1);
    ASSERT_TRUE(c.Click("advert_close"));
    c.Step();
  }
  Log log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  std::unique_ptr<AdsCity> city;
};

TEST_F(ReclamTest, TheButtonOffersTheAdvertOnceLoadedAndAWatchedOnePays400) {
  // The payment ignores the provider's amount: 100 saved plus 400 gives 500 for 1, 10 and 1000
  // alike. Saving 100 again before each start undoes the previous round's 500.
  for (int amount : {1, 10, 1000}) {
    store->SetInt("moneys_save", 100);
    ads::ProviderSettings provider;
    provider.reward.amount = amount;
    AdsCity& c = Start(provider);
    EXPECT_EQ(c.Text("text_whatchvideo"), "Недоступно");
    c.Run(1.6);
    EXPECT_EQ(c.Text("text_whatchvideo"), "СМОТРЕТЬ");
    WatchToTheEnd(c);
    EXPECT_EQ(Garage_controller::moneys, 500) << "reward amount " << amount;
    EXPECT_EQ(store->GetInt("moneys_save"), 500);
    EXPECT_EQ(c.Text("text_money"), "500") << "the garage texts are redrawn at once";
  }
}

TEST_F(ReclamTest, TheCooldownCountsDownFromThirtyAndShowsTheOfferAfterwards) {
  AdsCity& c = Start();
  c.Run(1.6);
  WatchToTheEnd(c);
  EXPECT_EQ(c.Text("text_whatchvideo"), "Wait: 30");
  // One above the first number shown, so that 30 passes the check as a step down by one.
  int last = 31;
  while (c.front()->timer > 0) {
    const std::string t = c.Text("text_whatchvideo");
    ASSERT_EQ(t.rfind("Wait: ", 0), 0u) << t;
    const int shown = std::stoi(t.substr(6));
    // The text may repeat over many frames but must not skip a number or climb. It is rounded up,
    // so it stays at 1 or more while time is left.
    EXPECT_TRUE(shown == last || shown == last - 1) << last << " then " << shown;
    EXPECT_GE(shown, 1);
    last = shown;
    c.Step();
  }
  EXPECT_EQ(last, 1);
  EXPECT_EQ(c.Text("text_whatchvideo"), "СМОТРЕТЬ") << "the next advert loaded during the wait";
}

TEST_F(ReclamTest, APressShowsOnlyBelowHalfASecondOfCooldown) {
  AdsCity& c = Start();
  c.Run(1.6);
  c.front()->timer = 0.6f;
  c.front()->ShowRewardedAD();
  EXPECT_FALSE(c.ads->showing());
  c.front()->timer = 0.4f;
  // A frame of zero length redraws the text without using up any of the 0.4 s.
  c.Step(0.0);
  EXPECT_EQ(c.Text("text_whatchvideo"), "Wait: 1");
  c.front()->ShowRewardedAD();
  EXPECT_TRUE(c.ads->showing()) << "1 second on the button but under 0.5 s left";

  c.ads->Finish();
  // Set after Finish and still added to, which shows that the reward is applied in the next frame:
  // 0.2 + 30 = 30.2.
  c.front()->timer = 0.2f;
  c.Step(0.0);
  EXPECT_FLOAT_EQ(c.front()->timer, 30.2f) << "a reward adds 30 s to what was left";
}

TEST_F(ReclamTest, ManyRewardedEventsForOneShowingPayOnce) {
  ads::ProviderSettings provider;
  provider.rewarded_events = 3;
  AdsCity& c = Start(provider);
  c.Run(1.6);
  WatchToTheEnd(c);
  c.Run(1);
  // Paying for each of the three events would give 1200.
  EXPECT_EQ(Garage_controller::moneys, 400);
}

TEST_F(ReclamTest, AnAdvertClosedEarlyPaysNothingAndANewOneLoads) {
  AdsCity& c = Start();
  c.Run(1.6);
  ASSERT_TRUE(c.Click("button_watch_video"));
  c.Run(5);
  ASSERT_FALSE(c.Shown("advert_close")) << "no close button before the countdown ends";
  c.ads->Close();
  c.Run(0.1);
  EXPECT_EQ(Garage_controller::moneys, 0);
  EXPECT_EQ(c.ads->Describe(), "loading");
  c.Run(1.6);
  EXPECT_EQ(c.ads->Describe(), "loaded");
  // The garage and then its shop have to be opened first, since Click works only on a button that
  // is active in the scene.
  ASSERT_TRUE(c.Click("button_garage_enter"));
  ASSERT_TRUE(c.Click("button_shop_enter"));
  EXPECT_TRUE(c.Click("button_shop_slot1")) << "the garage shop's slot shows the same advert";
  c.Step();
  EXPECT_TRUE(c.ads->showing());
}

TEST_F(ReclamTest, AFailedLoadLeavesTheOfferUnavailableAndTheFirstRequestIsMadeOnce) {
  ads::ProviderSettings provider;
  provider.fill = ads::ProviderSettings::Fill::kOffline;
  AdsCity& c = Start(provider);
  c.Run(5);
  EXPECT_EQ(c.Text("text_whatchvideo"), "Недоступно");
  EXPECT_EQ(c.ads->Describe(), "failed");
  c.front()->First_Load_Rewarded_AD();
  c.Run(3);
  EXPECT_EQ(c.ads->Describe(), "failed") << "a second first request asks for nothing";
  // The button still takes the press when there is no advert, but nothing opens.
  EXPECT_TRUE(c.Click("button_watch_video"));
  c.Step();
  EXPECT_FALSE(c.ads->showing());
}

}  // namespace
}  // namespace zv::game
