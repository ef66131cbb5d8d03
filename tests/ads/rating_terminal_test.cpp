/*
 * Plays the rating terminal inside a whole city scene and checks what the player would see, hear
 * from the speech bubble, and find after a restart. A test fills the in-memory store, starts a
 * city over it, places the camera at a distance from the terminal, lets game time run and clicks
 * buttons by object name. The store outlives the city, so starting a second city over it stands
 * for launching the game again. Tests that depend on an answer from the local server use paced
 * frames, because the answer takes real time.
 */
#include <gtest/gtest.h>

#include "ads/ads_city.h"
#include "platform/anim/animator.h"
#include "support/local_http_server.h"

namespace zv::game {
namespace {

using testing::AdsCity;
using zv::testing::LocalHttpServer;

// The members are destroyed in reverse order, so the city goes before the store it refers to, and
// the store before its log. The values set in the constructor are in place before a city is built.
struct RatingTerminalTest : ::testing::Test {
  RatingTerminalTest() {
    log.SilenceStderr();
    store->SetFloat("language", 0);
    store->SetString("playername_save", "Kos");
    store->SetInt("sexual_character", 2);
  }
  AdsCity& Start(const std::string& probe) {
    // The old city must go first: make_unique alone would build the new one while the old still
    // ran over the same store. A reference from an earlier Start dangles after this.
    city.reset();
    city = std::make_unique<AdsCity>(*store, probe);
    return *city;
  }
  Log log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  std::unique_ptr<AdsCity> city;
};

TEST_F(RatingTerminalTest, FarAwayTheInterfaceIsHiddenAndNothingIsProbed) {
  LocalHttpServer server(LocalHttpServer::Mode::kOk);
  AdsCity& c = Start(server.url());
  ASSERT_NE(c.terminal(), nullptr);
  // The pair 22.0 and 21.9 pins the edge of the display range: at 22 m the interface is still
  // hidden, a tenth of a metre closer it shows.
  c.CameraFromTerminal(22.0f);
  c.Run(7);
  EXPECT_FALSE(c.Shown("UI_rating_terminal"));
  EXPECT_EQ(server.requests(), 0);

  c.CameraFromTerminal(21.9f);
  c.Run(0.4);
  EXPECT_TRUE(c.Shown("UI_rating_terminal"));
  EXPECT_TRUE(c.Shown("Effect_darkUI")) << "dimmed until the player is within 6.5 m";
  EXPECT_EQ(c.Text("terminal_speech_bubble/text_dialog"),
            "Hello beauty Kos! In this terminal you can rate the game");
  // Paced frames: 3.5 s is about 175 frames with at least 2 ms of real time each, some 350 ms for
  // the request to reach the server.
  c.RunPaced(3.5);
  EXPECT_GE(server.requests(), 1);
  c.CameraFromTerminal(3);
  c.Run(0.4);
  EXPECT_FALSE(c.Shown("Effect_darkUI"));
}

TEST_F(RatingTerminalTest, TheNoConnectionScreenFollowsTheProbeBothWays) {
  LocalHttpServer server(LocalHttpServer::Mode::kOk);
  AdsCity& c = Start(server.url());
  c.CameraFromTerminal(5);
  c.RunPaced(4.5);
  EXPECT_TRUE(c.Shown("UI_terminal_display"));
  EXPECT_FALSE(c.Shown("UI_display_no_connection"));

  // The city keeps running while the replies change, so the screen can only follow if the probe is
  // repeated within the 4.5 s window.
  server.set_mode(LocalHttpServer::Mode::kNotFound);
  c.RunPaced(4.5);
  EXPECT_TRUE(c.Shown("UI_display_no_connection"));
  EXPECT_FALSE(c.Shown("UI_terminal_display"));
  EXPECT_TRUE(c.Shown("Button_rating")) << "the stage's buttons stay as they are";
  EXPECT_EQ(c.Text("text_no_connect"), "NO INTERNET CONNECTION");

  server.set_mode(LocalHttpServer::Mode::kOk);
  c.RunPaced(4.5);
  EXPECT_FALSE(c.Shown("UI_display_no_connection"));
  EXPECT_TRUE(c.Shown("UI_terminal_display"));
}

TEST_F(RatingTerminalTest, NotThenRemoveSaysGoodbyeAndTheTerminalNeverComesBack) {
  // With not-found replies, a probe still acting after the goodbye would raise the no-connection
  // screen, which the later check would catch.
  LocalHttpServer server(LocalHttpServer::Mode::kNotFound);
  AdsCity& c = Start(server.url());
  c.CameraFromTerminal(4);
  c.Run(0.4);
  ASSERT_TRUE(c.Click("Button_no"));
  EXPECT_EQ(c.Text("terminal_speech_bubble/text_dialog"),
            "Kos! I'm so sorry... Find me again if you change your mind...");
  EXPECT_TRUE(c.Shown("Button_delete"));
  EXPECT_EQ(c.Text("text_button_delete"), "Remove");
  ASSERT_TRUE(c.Click("Button_delete"));
  EXPECT_EQ(c.Text("terminal_speech_bubble/text_dialog"),
            "Goodbye Kos! It's your choice, we'll never meet again...");
  for (const char* hidden : {"Button_rating", "Button_no", "Button_changemind", "Button_delete",
                             "UI_terminal_display", "UI_display_success"}) {
    EXPECT_FALSE(c.Shown(hidden)) << hidden;
  }
  // Counted after the goodbye, so that the comparison below shows that no further request was
  // sent.
  const int probes = server.requests();
  // 5.8 s after the click the terminal still stands, and 0.3 s later, at 6.1 s, it is gone, which
  // brackets a removal at about six seconds.
  c.RunPaced(5.8);
  EXPECT_NE(c.terminal(), nullptr);
  EXPECT_FALSE(c.Shown("UI_display_no_connection")) << "no probe touches the screens now";
  EXPECT_EQ(server.requests(), probes);
  c.Run(0.3);
  EXPECT_EQ(c.terminal(), nullptr);
  EXPECT_TRUE(store->HasKey("no_rating_save"));

  // Destroys the first city, so c must not be used from here on. Only the key in the store carries
  // the choice over.
  AdsCity& again = Start(server.url());
  again.Run(1);
  EXPECT_EQ(again.Find("Rating_terminal"), nullptr);
}

TEST_F(RatingTerminalTest, RatingOpensTheStorePageThanksAndComesBackNextStart) {
  LocalHttpServer server(LocalHttpServer::Mode::kOk);
  store->SetFloat("language", 1);
  AdsCity& c = Start(server.url());
  c.CameraFromTerminal(4);
  c.Run(0.4);
  EXPECT_EQ(c.Text("text_button_rating"), "Оценить");
  ASSERT_TRUE(c.Click("Button_rating"));
  ASSERT_EQ(c.opener->opened.size(), 1u);
  // AdsCity overrides only the probe address in the link settings, so the default store page is
  // the one to expect.
  EXPECT_EQ(c.opener->opened[0], net::LinkSettings::BuildDefaults().store_page);
  EXPECT_TRUE(c.Shown("UI_display_success"));
  EXPECT_EQ(c.Text("terminal_speech_bubble/text_dialog"),
            "Спасибо Kos! Твое мнение очень важно для нас.");
  EXPECT_TRUE(c.terminal()->Animator_human.get()->GetBool("dialog_success_pose"));
  // Without this key the terminal is built again in the next city, at stage 0. Removing it or
  // going to the store does write the key.
  EXPECT_FALSE(store->HasKey("no_rating_save"));

  AdsCity& again = Start(server.url());
  ASSERT_NE(again.terminal(), nullptr);
  EXPECT_EQ(again.terminal()->dialog_stage, 0);
}

// How high a single-piece arm of the terminal's figure points: -1 hanging, 1 straight up.
float Raised(GameObject* figure, const char* arm) {
  // Turns the hanging direction by the arm's own rotation and takes its height, which is minus the
  // cosine of the tilt: 0 degrees gives -1, 90 gives 0, and 120 gives 0.5, the least a cheering
  // arm may show.
  return (figure->FindChild(arm)->transform().local_rotation() * Vec3(0, -1, 0)).y;
}

TEST_F(RatingTerminalTest, TheFigureBeckonsSighsAfterNoAndCheersAfterARating) {
  LocalHttpServer server(LocalHttpServer::Mode::kOk);
  struct Case {
    const char* button;  // none: left alone
    const char* clip;
    float right_arm_min, right_arm_max, left_arm_min, left_arm_max;
    bool waves;
  };
  // Every case starts a new city over the same store, so only clicks that leave the terminal in
  // place for the next start fit in this table. The limit -0.95 allows an arm about 18 degrees
  // from hanging.
  for (const Case& k : {Case{nullptr, nullptr, -0.5f, 0.5f, -1, -0.95f, true},
                        Case{"Button_no", "sigh", -1, -0.95f, -1, -0.95f, false},
                        Case{"Button_rating", "cheer", 0.5f, 1, 0.5f, 1, true}}) {
    SCOPED_TRACE(k.button ? k.button : "offering");
    AdsCity& c = Start(server.url());
    c.CameraFromTerminal(4);
    c.Run(0.4);
    if (k.button) {
      ASSERT_TRUE(c.Click(k.button));
    }
    c.Run(1.5);
    Animator* a = c.terminal()->Animator_human.get();
    const Clip* playing = a->states().playing();
    // No clip playing counts as an empty name, which is what the untouched figure must give.
    EXPECT_EQ(playing ? playing->name() : "", k.clip ? k.clip : "");
    GameObject* figure = a->gameObject();
    // The extremes start at the opposite ends of the range of Raised, so the first sample replaces
    // them.
    float right_low = 1, right_high = -1, left_low = 1, left_high = -1;
    for (int i = 0; i < 100; ++i) {  // two seconds: a whole wave or more
      c.Run(0.02);
      right_low = std::min(right_low, Raised(figure, "arm_right"));
      right_high = std::max(right_high, Raised(figure, "arm_right"));
      left_low = std::min(left_low, Raised(figure, "arm_left"));
      left_high = std::max(left_high, Raised(figure, "arm_left"));
    }
    EXPECT_GE(right_low, k.right_arm_min);
    EXPECT_LE(right_high, k.right_arm_max);
    // Staying inside the limits would also hold for a still arm, so waving needs its own check on
    // the spread.
    if (k.waves) {
      EXPECT_GT(right_high - right_low, 0.1f) << "the right arm waves";
    }
    EXPECT_GE(left_low, k.left_arm_min);
    EXPECT_LE(left_high, k.left_arm_max);
  }
}

TEST_F(RatingTerminalTest, GoingToTheStoreKeepsTheStageAndRemovesTheTerminalForGood) {
  LocalHttpServer server(LocalHttpServer::Mode::kOk);
  AdsCity& c = Start(server.url());
  c.CameraFromTerminal(4);
  c.Run(0.4);
  ASSERT_TRUE(c.Click("button_to_gp"));
  // Unlike the rating button, this one leaves the dialogue where it was, yet still writes the key
  // that keeps the terminal away.
  EXPECT_EQ(c.terminal()->dialog_stage, 0);
  EXPECT_EQ(c.opener->opened.size(), 1u);
  EXPECT_TRUE(store->HasKey("no_rating_save"));
}

}  // namespace
}  // namespace zv::game
