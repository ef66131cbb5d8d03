/*
 * Plays the house agent's part in the real city scene: he greets the player, offers a button, and
 * on a click marks the houses, saves that and requests prompt 2. Each test fills the store first,
 * because CityWorld's Start builds the city from it and runs the first frame, where saved progress
 * is restored. The tests then call TriggerStay for the player's presence and move the camera for
 * distance. Calling Start again on the same world acts as a restart: the old city is destroyed and
 * the store is kept.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "realestate/city_world.h"

namespace zv::game {
namespace {

using testing::CityWorld;

constexpr const char* kAgentButton = "ui_house_agent/UI_game_buttonBuyHouse";
constexpr const char* kAgentLabel =
    "ui_house_agent/UI_game_buttonBuyHouse/UI_game_buttonBuyHouse_text";
constexpr const char* kAgentSpeech = "ui_house_agent/UI_dealer_dialog";
constexpr const char* kAgentText = "ui_house_agent/UI_dealer_dialog/text_dialog";

TEST(HouseAgentTest, FirstVisitGreetsByNameAndHidesTheHousesUntilConfirmed) {
  CityWorld w;
  w.store->SetString("playername_save", "Alex");
  w.store->SetInt("sexual_character", 1);
  auto& c = w.Start();
  EXPECT_EQ(c.Text(kAgentText),
            "Hello handsome Alex! I haven't seen you here before, have you recently moved here? "
            "Several houses are for sale in our city.");
  // Find also returns inactive objects, so a hidden house can be asked for its own active flag.
  for (int n = 1; n <= 3; ++n)
    EXPECT_FALSE(c.Find(("house_sale_0" + std::to_string(n)).c_str())->activeSelf());
  EXPECT_FALSE(c.Shown(kAgentButton));

  c.agent()->TriggerStay(*c.car());  // the car does not count
  EXPECT_FALSE(c.Shown(kAgentButton));
  c.agent()->TriggerStay(*c.player());
  EXPECT_TRUE(c.Shown(kAgentButton));
  EXPECT_EQ(c.Text(kAgentLabel), "understand");

  ASSERT_TRUE(c.Click(kAgentButton));
  EXPECT_EQ(c.agent()->gameObject()->GetComponent<AudioSource>()->play_count(), 1);
  EXPECT_EQ(c.Text(kAgentText),
            "Wait, now I mark them on your map ... That's it, done. I hope you find yourself a "
            "decent variant. See you again Alex!");
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(c.house(n)->gameObject()->activeSelf());
  EXPECT_EQ(w.store->GetInt("sentence_buy_house_save"), 1);
  EXPECT_TRUE(UIGame_promt::prompt_active);
  EXPECT_TRUE(UIGame_promt::prompt_stopactive);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 2);
  EXPECT_FALSE(c.Shown(kAgentButton));
  // Standing by the agent again must not bring the offer back once it has been accepted.
  c.agent()->TriggerStay(*c.player());  // accepted: no button any more
  EXPECT_FALSE(c.Shown(kAgentButton));

  // Prompt 2 comes up on the city's panel 1 s later.
  c.Run(0.9);
  EXPECT_FALSE(c.Shown("prompt_window"));
  c.Run(0.2);
  EXPECT_TRUE(c.Shown("prompt_window"));
  EXPECT_EQ(c.Text("prompt_name_text"), "Homes for sale");
}

// In English both characters get the same word, while Russian has a form for each. Character 0
// matches neither form, so the label is left as it was.
struct LabelCase {
  float language;
  int sex;
  const char* label;
};

class AgentLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(AgentLabelTest, ConfirmLabelFollowsLanguageAndCharacter) {
  CityWorld w;
  w.store->SetFloat("language", GetParam().language);
  w.store->SetInt("sexual_character", GetParam().sex);
  auto& c = w.Start();
  // A marker replaces the scene's own label, so that a label nobody wrote can be told from one
  // that was written with the same word.
  c.Find(kAgentLabel)->GetComponent<UiText>()->text = "(scene)";
  c.agent()->TriggerStay(*c.player());
  EXPECT_EQ(c.Text(kAgentLabel), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Labels, AgentLabelTest,
                         ::testing::Values(LabelCase{0, 1, "understand"},
                                           LabelCase{0, 2, "understand"}, LabelCase{1, 1, "понял"},
                                           LabelCase{1, 2, "поняла"}, LabelCase{1, 0, "(scene)"}));

TEST(HouseAgentTest, FemaleRussianGreetingAndUnknownCharacterKeepsTheSceneText) {
  CityWorld w;
  w.store->SetFloat("language", 1);
  w.store->SetInt("sexual_character", 2);
  w.store->SetString("playername_save", "Маша");
  auto& c = w.Start();
  EXPECT_EQ(c.Text(kAgentText),
            "Привет красавица Маша! Я тебя раньше тут не видел, ты недавно переехала? В нашем "
            "городе как раз продается несколько домов.");
  // A separate world with its own empty progress, so the name and character stored above cannot
  // reach this greeting.
  CityWorld w2;
  auto& c2 = w2.Start();  // no character stored: the scene's words, which need no name
  EXPECT_EQ(c2.Text(kAgentText),
            "Hello! I haven't seen you here before. Several houses are for sale in our city.");
}

// CameraFrom also lifts the camera 1.5 m, which makes 15 m about 15.07 and 25 m about 25.04, still
// on the intended sides of the 20 m limit. Waiting 0.55 s leaves room for one half-second check
// after each move.
TEST(HouseAgentTest, SpeechShowsWithinTwentyMetresCheckedEveryHalfSecond) {
  CityWorld w;
  auto& c = w.Start();
  GameObject* agent = c.agent()->gameObject();
  c.CameraFrom(agent, 50);
  c.Run(0.6);
  EXPECT_FALSE(c.Shown(kAgentSpeech));
  c.CameraFrom(agent, 15);
  c.Run(0.55);
  EXPECT_TRUE(c.Shown(kAgentSpeech));
  EXPECT_EQ(agent->GetComponent<Animator>()->pose(), "talk");
  c.CameraFrom(agent, 25);
  c.Run(0.55);
  EXPECT_FALSE(c.Shown(kAgentSpeech));
}

// The agent explains with its hands while it talks and lets them hang when it stops.
TEST(HouseAgentTest, TheAgentGesturesOnlyWhileItTalks) {
  CityWorld w;
  auto& c = w.Start();
  GameObject* agent = c.agent()->gameObject();
  Animator* anim = agent->GetComponent<Animator>();
  GameObject* arm = agent->FindChild("arm_right");
  // How high the arm points: -1 hanging, 0 straight out.
  const auto raised = [arm] { return (arm->transform().local_rotation() * Vec3(0, -1, 0)).y; };
  // Returns the highest point the arm reaches, since a single sample could catch a gesture at its
  // low point. Each 0.05 s step takes three 0.02 s frames, so highest(3) watches for about 3.6 s.
  // The start value of -1 is an arm hanging straight down.
  const auto highest = [&](double seconds) {
    float high = -1;
    for (int i = 0; i < int(seconds / 0.05); ++i) {
      c.Run(0.05);
      high = std::max(high, raised());
    }
    return high;
  };
  c.CameraFrom(agent, 50);
  // -0.97 allows a sway of about 14 degrees from hanging; the -0.75 used for talking needs a lift
  // of more than about 41 degrees.
  EXPECT_LT(highest(3), -0.97f) << "standing, the arms hang";
  EXPECT_EQ(anim->states().playing(), nullptr);
  c.CameraFrom(agent, 15);
  EXPECT_GT(highest(3), -0.75f) << "talking, the hand comes up";
  ASSERT_NE(anim->states().playing(), nullptr);
  EXPECT_EQ(anim->states().playing()->name(), "explain");
  c.CameraFrom(agent, 25);
  // Gives the distance check time to end the speech and the gesture time to stop before the arm is
  // measured again.
  c.Run(1);
  EXPECT_EQ(anim->states().playing(), nullptr);
  EXPECT_LT(highest(3), -0.97f) << "done talking";
}

// At 35 m the agent is already out of speaking range but must remain for the whole 10 s; at 45 m
// he has to be gone within 2.55 s. His removal leaves the local agent pointer dangling, so the
// final checks look everything up by name.
TEST(HouseAgentTest, AfterAcceptingTheAgentStaysWithinFortyMetresAndLeavesBeyond) {
  CityWorld w;
  auto& c = w.Start();
  GameObject* agent = c.agent()->gameObject();
  c.CameraFrom(agent, 10);
  c.agent()->TriggerStay(*c.player());
  ASSERT_TRUE(c.Click(kAgentButton));
  c.CameraFrom(agent, 35);
  c.Run(10);
  ASSERT_NE(c.agent(), nullptr);
  c.CameraFrom(agent, 45);
  c.Run(2.55);
  EXPECT_EQ(c.agent(), nullptr);
  EXPECT_EQ(c.Find(kAgentButton), nullptr);
  EXPECT_FALSE(c.Shown(kAgentSpeech));
}

TEST(HouseAgentTest, AcrossARestartTheAgentIsGoneAndOwnedHousesAreRestored) {
  CityWorld w;
  w.store->SetString("playername_save", "Alex");
  {
    // The inner block ends the use of this reference before the second Start destroys the run it
    // points to.
    auto& c = w.Start();
    c.agent()->TriggerStay(*c.player());
    ASSERT_TRUE(c.Click(kAgentButton));
  }
  // Written straight to the store between the runs, this stands for a house bought earlier without
  // playing through the sale.
  w.store->SetInt("purchased_house2_save", 1);
  auto& c = w.Start();  // CityRun runs the first frame
  EXPECT_EQ(c.agent(), nullptr);
  EXPECT_EQ(c.Find(kAgentButton), nullptr);
  EXPECT_NE(c.house(1), nullptr);
  EXPECT_NE(c.house(3), nullptr);
  // An owned house swaps its sale object for the purchased one, while houses 1 and 3 stay on sale
  // because the agent's offer was accepted.
  EXPECT_EQ(c.house(2), nullptr);  // the owned one's sale object is gone
  EXPECT_FALSE(c.Shown("ui_house_sale_02/UI_game_buttonBuyHouse"));
  EXPECT_TRUE(c.house(1)->gameObject()->activeSelf());
  EXPECT_TRUE(c.Shown("purchased_house2"));
  EXPECT_FALSE(c.Shown("purchased_house1"));
  EXPECT_EQ(c.Text("table_purchased_house_2"), "Apartment No.15 Owner: Alex");
  c.Step();
  // The sale objects start once shown: their sellers speak.
  EXPECT_TRUE(c.house(1)->started());
}

// Houses 1 and 3 are owned and house 2 is not, so a restore that raised the requests for all
// houses, or for none, would fail.
TEST(HouseAgentTest, OwnedHousesRaiseTheirRentRequestsOnTheFirstFrame) {
  CityWorld w;
  w.store->SetInt("sentence_buy_house_save", 1);
  w.store->SetInt("purchased_house1_save", 1);
  w.store->SetInt("purchased_house3_save", 1);
  w.store->SetString("playername_save", "Alex");
  w.store->SetFloat("language", 1);
  Log log;
  log.SilenceStderr();
  // The engine is built by hand because CityRun runs a frame in its constructor, and the garage
  // controller's work in that frame could change the request flags before they are read.
  Engine engine(log, *w.store);
  engine.RegisterScene(2, city::BuildCityScene);
  engine.LoadSceneNow(2);
  // The agent's first-frame restore alone, before the garage controller's own frame work.
  engine.scene().Find("house_agent")->GetComponent<houses_sentence_buy>()->Start();
  auto* g = engine.scene().Find("Garage_controller")->GetComponent<Garage_controller>();
  EXPECT_TRUE(g->add_money_forPurchaseHouse1);
  EXPECT_FALSE(g->add_money_forPurchaseHouse2);
  EXPECT_TRUE(g->add_money_forPurchaseHouse3);
  EXPECT_TRUE(engine.scene().Find("purchased_house1")->activeSelf());
  EXPECT_FALSE(engine.scene().Find("purchased_house2")->activeSelf());
}

}  // namespace
}  // namespace zv::game
