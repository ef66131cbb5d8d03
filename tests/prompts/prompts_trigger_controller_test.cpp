/*
 * Checks that a trigger turns the player's presence into a prompt request once, and records that
 * in the store. The tests call TriggerStay directly, then read the panel's static fields, which
 * keep the request because no panel exists in this scene to take it up. A further frame shows
 * whether the trigger object has removed itself.
 */
#include "prompts/prompts_trigger_controller.h"

#include <gtest/gtest.h>

#include "prompts/prompt_world.h"

namespace zv::game {
namespace {

using testing::PromptWorld;

struct TriggerWorld : PromptWorld {
  explicit TriggerWorld(int number) {
    // Scene 1 is loaded in place of the base's scene 0, so panel, window, sound and garage stay
    // null here and shown, title and body must not be called.
    engine.RegisterScene(1, [this, number](Scene& s) {
      GameObject* o = s.CreateObject("prompt_trigger");
      trigger = o->AddComponent<Prompts_trigger_controller>();
      trigger->prompt_nomber = number;
      object = o;
      player = s.CreateObject("player");
      player->set_tag("Player");
      car = s.CreateObject("car");
      car->set_tag("Vehicle");
    });
  }
  void LoadTrigger() {
    engine.LoadSceneNow(1);
    Step();
  }
  Prompts_trigger_controller* trigger = nullptr;
  // Goes false once the object is destroyed, so it can be tested after a removal, when the raw
  // trigger pointer must no longer be used.
  ObjectRef object;
};

// Trigger numbers run one ahead of prompt numbers: trigger 1 asks for prompt 0, trigger 2 for
// prompt 1.
TEST(PromptsTriggerTest, StartTriggerRequestsPromptZeroWithoutTheStopFlagOnce) {
  TriggerWorld w(1);
  w.LoadTrigger();
  w.trigger->TriggerStay(*w.car);
  EXPECT_FALSE(UIGame_promt::prompt_active);
  w.trigger->TriggerStay(*w.player);
  EXPECT_TRUE(UIGame_promt::prompt_active);
  EXPECT_FALSE(UIGame_promt::prompt_stopactive);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 0);
  EXPECT_EQ(w.store->GetInt("startPrompt_save"), 1);
  w.Step();
  EXPECT_FALSE(w.object);
}

TEST(PromptsTriggerTest, NearCarTriggerRequestsPromptOneWithTheStopFlag) {
  TriggerWorld w(2);
  w.LoadTrigger();
  w.trigger->TriggerStay(*w.player);
  EXPECT_TRUE(UIGame_promt::prompt_active);
  EXPECT_TRUE(UIGame_promt::prompt_stopactive);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 1);
  EXPECT_EQ(w.store->GetInt("nearcarPrompt_save"), 1);
  EXPECT_FALSE(w.store->HasKey("startPrompt_save"));
  w.Step();
  EXPECT_FALSE(w.object);
}

struct SeenCase {
  int number;
  const char* key;
};

class SeenTriggerTest : public ::testing::TestWithParam<SeenCase> {};

TEST_P(SeenTriggerTest, TriggerWhosePromptWasSeenRemovesItselfOnItsFirstFrame) {
  TriggerWorld w(GetParam().number);
  // The key has to be stored before loading, because the trigger looks for it on its first frame.
  w.store->SetInt(GetParam().key, 1);
  w.LoadTrigger();
  EXPECT_FALSE(w.object);
  EXPECT_FALSE(UIGame_promt::prompt_active);
}

INSTANTIATE_TEST_SUITE_P(Both, SeenTriggerTest,
                         ::testing::Values(SeenCase{1, "startPrompt_save"},
                                           SeenCase{2, "nearcarPrompt_save"}));

// Each trigger obeys its own key, so having seen the start prompt must not cost the player the
// near-car one.
TEST(PromptsTriggerTest, StartTriggerKeyDoesNotRemoveTheNearCarTrigger) {
  TriggerWorld w(2);
  w.store->SetInt("startPrompt_save", 1);
  w.LoadTrigger();
  EXPECT_TRUE(w.object);
}

TEST(PromptsTriggerTest, OtherNumbersDoNothing) {
  TriggerWorld w(3);
  w.LoadTrigger();
  w.trigger->TriggerStay(*w.player);
  w.Step();
  EXPECT_TRUE(w.object);
  EXPECT_FALSE(UIGame_promt::prompt_active);
  EXPECT_TRUE(w.store->Dump().size() == 1);  // only the language the world set
}

}  // namespace
}  // namespace zv::game
