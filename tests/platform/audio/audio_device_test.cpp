// The audio service without a device: sources report what they play and for how long.
#include "platform/audio/audio_device.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace zv {
namespace {

struct SilentAudioTest : ::testing::Test {
  void SetUp() override {
    // The false makes a service with no device, so these tests run the same with or without sound
    // hardware. It is added before the scene loads, so it is already there when the coin and horn
    // sources are created.
    audio = t.engine.AddService<AudioDevice>(t.engine, false);
    t.Load([this](Scene& s) {
      coin = s.CreateObject("coin")->AddComponent<AudioSource>();
      coin->clip = "coin";
      horn = s.CreateObject("horn")->AddComponent<AudioSource>();
      horn->clip = "horn";
      horn->loop = true;
    });
  }
  testing::TestEngine t;
  AudioDevice* audio = nullptr;
  AudioSource* coin = nullptr;
  AudioSource* horn = nullptr;
};

TEST_F(SilentAudioTest, AClipPlaysForItsLengthThenEnds) {
  ASSERT_FALSE(audio->has_device());
  // The length is read from the clip itself, so the checks keep up with a replaced sound. A clip
  // of 0.5 s must still play 0.4 s after the first step and be over 0.2 s later. The assert keeps
  // length - 0.1 above zero.
  const double length = audio->clip("coin")->duration();
  ASSERT_GT(length, 0.1);
  coin->Play();
  t.Step();
  EXPECT_TRUE(coin->isPlaying());
  EXPECT_EQ(audio->voices_playing(), 1);
  t.Run(length - 0.1);
  EXPECT_TRUE(coin->isPlaying());
  t.Run(0.2);
  EXPECT_FALSE(coin->isPlaying());
  EXPECT_EQ(audio->voices_playing(), 0);
}

TEST_F(SilentAudioTest, LoopsPlayUntilStopped) {
  horn->Play();
  t.Run(3);
  EXPECT_TRUE(horn->isPlaying());
  horn->Stop();
  t.Step();
  EXPECT_EQ(audio->voices_playing(), 0);
}

TEST_F(SilentAudioTest, EveryGameClipExistsAndTheMasterVolumeIsClamped) {
  for (const char* name : {"click", "horn", "door_open", "door_close", "coin", "gold_part", "nitro",
                           "notification", "break", "cry_man", "cry_woman"}) {
    EXPECT_NE(audio->clip(name), nullptr) << name;
  }
  audio->set_master_volume(0.4f);
  EXPECT_FLOAT_EQ(audio->master_volume(), 0.4f);
  // 3 and -1 fall beyond the two ends of the range and come back as 1 and 0, while 0.4 inside it
  // is kept as given.
  audio->set_master_volume(3);
  EXPECT_FLOAT_EQ(audio->master_volume(), 1.0f);
  audio->set_master_volume(-1);
  EXPECT_FLOAT_EQ(audio->master_volume(), 0.0f);
}

TEST_F(SilentAudioTest, SourcesSpawnedLaterAreFollowed) {
  // This source is created after the load in SetUp, so the service has to pick it up while the
  // scene is already running.
  auto* s = t.scene().CreateObject("door")->AddComponent<AudioSource>();
  s->clip = "door_close";
  s->Play();
  t.Step();
  EXPECT_EQ(audio->voices_playing(), 1);
  t.Run(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentAudioTest, DestroyedSourcesFallSilentAndTheRestPlayOn) {
  horn->Play();
  std::vector<GameObject*> sirens;
  for (int i = 0; i < 5; ++i) {
    auto* s = t.scene().CreateObject("siren")->AddComponent<AudioSource>();
    s->clip = "horn";
    s->loop = true;
    s->Play();
    sirens.push_back(s->gameObject());
  }
  t.Step();
  EXPECT_EQ(audio->voices_playing(), 6);
  // Taking the second and fourth of five leaves gaps among the survivors. The count falls from 6
  // to 4: the horn and sirens 0, 2 and 4.
  t.scene().Destroy(sirens[1]);
  t.scene().Destroy(sirens[3]);
  t.Step();
  t.Step();
  EXPECT_EQ(audio->voices_playing(), 4);
  // A start and a stop after the removals show that the remaining voices still belong to the right
  // sources: 4 + 1 = 5, then 4 again.
  coin->Play();
  t.Step();
  EXPECT_EQ(audio->voices_playing(), 5);
  horn->Stop();
  t.Step();
  EXPECT_EQ(audio->voices_playing(), 4);
}

}  // namespace
}  // namespace zv
