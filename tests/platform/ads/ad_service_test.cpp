/*
 * Runs rewarded adverts through load, show and close in a real engine and checks which events
 * arrive, in what order, and what happens to sound and input meanwhile. Record turns every event
 * into a string in one list, so a test compares a whole sequence at once. Events are queued and
 * reach the handlers only while frames run, so tests step the world before reading the list.
 * Ducking, the covering backdrop and the input block, by contrast, are checked straight after
 * Show, with no frame in between.
 */
#include "platform/ads/ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "support/test_engine.h"

namespace zv::ads {
namespace {

struct AdWorld {
  AdWorld() {
    world.Load([](Scene&) {});
    service = world.engine.AddService<AdService>(world.engine, ProviderSettings{});
  }
  // Subscribes every event of `ad`, recording its name.
  void Record(RewardedAd& ad) {
    // The handlers capture this AdWorld, so it must outlive the adverts it records; tests declare
    // it first, which destroys it last.
    auto& e = ad.events();
    e.loaded = [this] { events.push_back("loaded"); };
    e.failed_to_load = [this](const std::string& m) { events.push_back("failed: " + m); };
    e.shown = [this] { events.push_back("shown"); };
    e.impression = [this](const ImpressionData&) { events.push_back("impression"); };
    e.rewarded = [this](const Reward& r) {
      events.push_back("rewarded " + std::to_string(r.amount) + " " + r.type);
    };
    e.dismissed = [this] { events.push_back("dismissed"); };
  }
  testing::TestEngine world;
  AdService* service = nullptr;
  std::vector<std::string> events;
};

TEST(AdServiceTest, AWatchedAdvertSendsItsEventsInOrderOnceEach) {
  AdWorld w;
  auto ad = w.service->CreateRewardedAd("unit");
  w.Record(*ad);
  ad->Load(AdRequest::Builder().Build());
  // The advert is not loaded after 1.4 s but is after 1.6 s, so the simulated load ends between
  // these times.
  w.world.Run(1.4);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(w.events.empty());
  w.world.Run(0.2);
  EXPECT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_TRUE(w.events.size() == 1) << "events wait for the frame's delivery point";
  w.world.Step();
  ASSERT_NE(w.world.scene().Find("advert_fullscreen"), nullptr) << "the advert covers the screen";
  // Still showing after 14.9 s and watched 0.2 s later, which puts the full length at about 15 s.
  w.world.Run(14.9);
  // A result of 0 from rfind at position 0 means the text starts with "showing"; whatever follows
  // is ignored.
  EXPECT_EQ(w.service->Describe().rfind("showing", 0), 0u) << w.service->Describe();
  w.world.Run(0.2);
  EXPECT_EQ(w.service->Describe(), "watched");
  EXPECT_TRUE(w.world.scene().Find("advert_close")->activeInHierarchy());
  // A watched advert stays on screen until this click, which leads to the final "dismissed".
  ASSERT_TRUE(w.world.scene().Find("advert_close")->GetComponent<UiButton>()->Click());
  w.world.Run(0.1);
  EXPECT_EQ(w.events, (std::vector<std::string>{"loaded", "shown", "impression", "rewarded 1 coins",
                                                "dismissed"}));
  EXPECT_EQ(w.world.scene().Find("advert_fullscreen"), nullptr);
  EXPECT_FALSE(ad->IsLoaded()) << "a shown advert is used up";
}

TEST(AdServiceTest, ClosingEarlyPaysNothingAndAFailedLoadSaysWhy) {
  AdWorld w;
  auto ad = w.service->CreateRewardedAd("unit");
  w.Record(*ad);
  ad->Load({});
  w.world.Run(2);
  ad->Show();
  // Five seconds is well short of the full length, so closing now must give "dismissed" without
  // "rewarded".
  w.world.Run(5);
  EXPECT_TRUE(w.service->Close());
  w.world.Run(0.1);
  EXPECT_EQ(w.events, (std::vector<std::string>{"loaded", "shown", "impression", "dismissed"}));

  // Each round clears the list and creates a new advert after changing the fill setting, so the
  // list holds only that advert's failure.
  for (auto [fill, message] : {std::pair{ProviderSettings::Fill::kFail, "No fill"},
                               std::pair{ProviderSettings::Fill::kOffline, "No connection"}}) {
    w.events.clear();
    w.service->settings().fill = fill;
    auto failing = w.service->CreateRewardedAd("unit");
    w.Record(*failing);
    failing->Load({});
    w.world.Run(2);
    EXPECT_EQ(w.events, (std::vector<std::string>{std::string("failed: ") + message}));
    EXPECT_FALSE(failing->IsLoaded());
    // Showing an advert that never loaded must leave the service idle.
    failing->Show();
    EXPECT_FALSE(w.service->showing());
  }
}

TEST(AdServiceTest, NoEventReachesADestroyedAdvert) {
  AdWorld w;
  auto ad = w.service->CreateRewardedAd("unit");
  w.Record(*ad);
  ad->Load({});
  w.world.Run(2);
  ad->Show();
  w.world.Step();
  w.service->Finish();  // rewarded and dismissed are queued ...
  ad.reset();           // ... and the owner lets go before they are delivered
  w.world.Run(0.5);
  // The first three events were delivered before the reset; the two still queued must be dropped
  // with their advert.
  EXPECT_EQ(w.events, (std::vector<std::string>{"loaded", "shown", "impression"}));
  EXPECT_FALSE(w.service->showing());

  auto loading = w.service->CreateRewardedAd("unit");
  w.Record(*loading);
  loading->Load({});
  // Destroyed before any frame runs, with the load still pending. The 3 s that follow are longer
  // than a load takes, so a stray event would have shown up as a fourth entry.
  loading->Destroy();
  w.world.Run(3);
  EXPECT_EQ(w.events.size(), 3u) << "a load ended by destroy reports nothing";
}

TEST(AdServiceTest, TheGameIsDuckedCoveredAndDeafToInputOnlyWhileTheAdvertShows) {
  AdWorld w;
  struct Mixer : AudioMixer {};
  auto* mixer = w.world.engine.AddService<Mixer>();
  Input& input = w.world.engine.input();
  ControlSpec pedal{"accel_forward", ControlSpec::Type::kAxis, 0, 1, {}};
  pedal.sources.push_back({ControlSource::Kind::kKey, "w"});
  input.DefineControl(pedal, nullptr);
  // The key goes down before the advert starts, to check that a control already held is released
  // too.
  input.SetKey("w", true);
  ASSERT_EQ(input.Value("accel_forward"), 1);
  auto ad = w.service->CreateRewardedAd("unit");
  ad->Load({});
  w.world.Run(2);
  ad->Show();
  EXPECT_LT(mixer->output_volume(), 0.5f);
  auto* backdrop = w.world.scene().Find("advert_fullscreen")->GetComponent<UiImage>();
  EXPECT_TRUE(backdrop->raycast_target) << "the backdrop takes every touch";
  EXPECT_EQ(input.Value("accel_forward"), 0) << "a held pedal lets go";
  // Neither a fresh key press nor a direct Hold may get through while the advert shows.
  input.SetKey("w", false);
  input.SetKey("w", true);
  input.Hold("accel_forward", 1);
  EXPECT_EQ(input.Value("accel_forward"), 0);
  w.service->Close();
  EXPECT_FLOAT_EQ(mixer->output_volume(), 1.0f);
  // The key is released and pressed anew, so this checks that new input works after closing, not
  // that the earlier press is restored.
  input.SetKey("w", false);
  input.SetKey("w", true);
  EXPECT_EQ(input.Value("accel_forward"), 1);
}

}  // namespace
}  // namespace zv::ads
