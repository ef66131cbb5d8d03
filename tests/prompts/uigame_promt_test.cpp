/*
 * Follows a prompt from request to closing: the panel takes it up on a frame, waits 1 s, shows the
 * texts with a sound, and hides them 10 s later. The tests write the panel's static fields as
 * other game code would, then step the clock to just before and just after each expected change.
 * Times in the comments here count from the request, with the take-up one 0.02 s frame later. The
 * last tests call Start or ChoosePrompt directly to check one step without the timers.
 */
#include "prompts/uigame_promt.h"

#include <gtest/gtest.h>

#include <set>

#include "prompts/prompt_world.h"

namespace zv::game {
namespace {

using testing::PromptWorld;

// Looks for the UTF-8 lead bytes 0xD0 and 0xD1, which begin the two-byte Russian letters. Writing
// the bound as i + 1 keeps an empty string from wrapping size() - 1 around.
bool HasCyrillic(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0xD0 || c == 0xD1) return true;
  }
  return false;
}

// Taken up at 0.02, the prompt is due at 1.02 and closes at 11.02. The checks fall at 0.92, 1.12,
// 10.92 and 11.12.
TEST(UIGamePromtTest, RequestShowsOneSecondLaterWithSoundAndHidesTenSecondsAfter) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(2);
  w.Step();  // taken up
  EXPECT_FALSE(UIGame_promt::prompt_active);
  EXPECT_TRUE(w.panel->prompt_visible);
  w.Run(0.9);
  EXPECT_FALSE(w.shown());
  EXPECT_EQ(w.sound->play_count(), 0);
  w.Run(0.2);
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(w.sound->play_count(), 1);
  EXPECT_EQ(w.sound->clip, "notification");
  EXPECT_EQ(w.title(), w.panel->prompt_sentence_buy_house_en_name);
  EXPECT_EQ(w.body(), w.panel->prompt_sentence_buy_house_en_content);
  w.Run(9.8);
  EXPECT_TRUE(w.shown());
  w.Run(0.2);
  EXPECT_FALSE(w.shown());
  EXPECT_FALSE(w.panel->prompt_visible);
}

TEST(UIGamePromtTest, StopFlagHidesAPromptOnScreenAtOnce) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(6);
  w.Run(1.5);
  ASSERT_TRUE(w.shown());
  UIGame_promt::prompt_stopactive = true;  // getting into the car
  w.Step();
  EXPECT_FALSE(w.shown());
  EXPECT_FALSE(w.panel->prompt_visible);
  EXPECT_FALSE(UIGame_promt::prompt_stopactive);
}

TEST(UIGamePromtTest, StopFlagDuringTheDelayCancelsThePromptEntirely) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(6);
  w.Run(0.5);
  UIGame_promt::prompt_stopactive = true;
  // By 12.5 s a prompt that had been shown would be hidden again, so the zero play count is what
  // proves it never appeared.
  w.Run(12);
  EXPECT_FALSE(w.shown());
  EXPECT_EQ(w.sound->play_count(), 0);
}

// The second request is made at 0.5, taken up at 0.52 and due at 1.52. The check near 1.46 also
// lies past 1.02, when the first would have appeared had it not been cancelled.
TEST(UIGamePromtTest, OfTwoStopRequestsHalfASecondApartOnlyTheSecondShows) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(3);
  w.Run(0.5);
  UIGame_promt::Request(4);
  const double second = w.engine.time().now;
  w.Step();
  w.Run(second + 0.95 - w.engine.time().now);
  EXPECT_FALSE(w.shown());
  w.Run(0.1);
  EXPECT_TRUE(w.shown());
  // The body tells prompt 4 from prompt 3; their titles are the same.
  EXPECT_EQ(w.body(), w.panel->prompt_purchasedhouse2_en_content);
  EXPECT_EQ(w.sound->play_count(), 1);
}

TEST(UIGamePromtTest, PromptZeroWhileBusyWaitsForTheFreePanel) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(6);
  w.Run(3);                            // on screen
  UIGame_promt::prompt_active = true;  // the start trigger: no stop flag
  UIGame_promt::prompt_nomber = 0;
  w.Run(5);
  EXPECT_EQ(w.body(), w.panel->prompt_lostmycar_en_content);  // still the first
  EXPECT_TRUE(UIGame_promt::prompt_active);                   // still pending
  w.Run(3.05);  // the first closed at 11.02; prompt 0 taken up on the next frame
  EXPECT_FALSE(UIGame_promt::prompt_active);
  EXPECT_FALSE(w.shown());
  w.Run(1.0);
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(w.title(), w.panel->prompt_startgame_en_name);
}

// The number is read at show time, so prompt 6 never appears: at 1.02 its timer shows prompt 0
// instead. The request itself stays pending while the panel is busy, is taken up after the close
// at 11.02, and shows prompt 0 again about a second later.
TEST(UIGamePromtTest, PromptZeroDuringAnotherDelayIsShownThereAndOnceMoreLater) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(6);
  w.Run(0.5);
  UIGame_promt::prompt_active = true;
  UIGame_promt::prompt_nomber = 0;
  w.Run(0.6);  // the pending show reads the number now
  ASSERT_TRUE(w.shown());
  EXPECT_EQ(w.title(), w.panel->prompt_startgame_en_name);
  w.Run(10);
  EXPECT_FALSE(w.shown());
  EXPECT_EQ(w.sound->play_count(), 1);
  w.Run(1.1);
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(w.title(), w.panel->prompt_startgame_en_name);
  EXPECT_EQ(w.sound->play_count(), 2);
}

TEST(UIGamePromtTest, LanguageIsTakenWhenThePromptIsShown) {
  PromptWorld w(0);
  w.Load();
  UIGame_promt::Request(7);
  w.Run(0.5);
  w.garage->language_nomber = 1;
  w.Run(0.6);
  EXPECT_EQ(w.title(), w.panel->prompt_secretpack_ru_name);
  EXPECT_EQ(w.body(), w.panel->prompt_secretpack_ru_content);
  w.garage->language_nomber = 0;  // changing it later leaves the prompt as shown
  w.Run(1);
  EXPECT_EQ(w.title(), w.panel->prompt_secretpack_ru_name);
}

// The extra timer starts 0.42 s after the take-up and so fires at 10.42, ahead of the prompt's own
// close at 11. The checks at 10.3 and 10.5 stand on either side of it.
TEST(UIGamePromtTest, CloseWindowStartsOneMoreTimerThatClosesWhatIsOnScreen) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(1);
  w.Step();
  const double taken = w.engine.time().now;
  w.Run(0.4);
  UIGame_promt::close_window_promt = true;  // leaving the garage during the delay
  w.Step();
  EXPECT_FALSE(UIGame_promt::close_window_promt);
  w.Run(1.0);
  ASSERT_TRUE(w.shown());
  UIGame_promt::prompt_nomber = 9;  // a later write is not read until the next show
  w.Run(taken + 10.3 - w.engine.time().now);
  EXPECT_TRUE(w.shown());
  w.Run(0.2);  // the extra timer, 10 s after it started, closes before the prompt's own
  EXPECT_FALSE(w.shown());
  EXPECT_FALSE(w.panel->prompt_visible);
  EXPECT_EQ(w.title(), w.panel->prompt_first_nearcar_en_name);
}

// Prompts are numbered 0 to 9. For 12 the window still opens, with the texts of prompt 5 left in
// place.
TEST(UIGamePromtTest, NumberOutsideTheTableShowsThePreviousTexts) {
  PromptWorld w;
  w.Load();
  UIGame_promt::Request(5);
  w.Run(1.5);
  UIGame_promt::Request(12);
  w.Run(1.5);
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(w.body(), w.panel->prompt_purchasedhouse3_en_content);
}

TEST(UIGamePromtTest, FirstFrameClearsThePendingRequestButKeepsTheStopFlagAndNumber) {
  PromptWorld w;
  UIGame_promt::prompt_active = true;
  UIGame_promt::close_window_promt = true;
  UIGame_promt::prompt_stopactive = true;
  UIGame_promt::prompt_nomber = 4;
  w.engine.LoadSceneNow(0);
  // Called by hand because a full frame would also let the panel act on the stop flag, which has
  // to be seen surviving Start.
  w.panel->Start();  // the first frame's restore alone, before any frame step
  EXPECT_FALSE(UIGame_promt::prompt_active);
  EXPECT_FALSE(UIGame_promt::close_window_promt);
  EXPECT_TRUE(UIGame_promt::prompt_stopactive);
  EXPECT_EQ(UIGame_promt::prompt_nomber, 4);
  EXPECT_FALSE(w.shown());
}

TEST(UIGamePromtTest, ThirtySixDistinctTextsInTwoLanguagesWithOneSharedHouseTitle) {
  PromptWorld w;
  w.Load();
  std::set<std::string> seen;
  std::set<std::string> titles[2];
  for (float lang : {0.0f, 1.0f}) {
    w.garage->language_nomber = lang;
    for (int n = 0; n <= 9; ++n) {
      UIGame_promt::prompt_nomber = n;
      w.panel->ChoosePrompt();
      EXPECT_FALSE(w.title().empty());
      EXPECT_GT(w.body().size(), w.title().size());
      EXPECT_EQ(HasCyrillic(w.title()), lang == 1) << n;
      EXPECT_EQ(HasCyrillic(w.body()), lang == 1) << n;
      seen.insert(w.title());
      seen.insert(w.body());
      if (n >= 3 && n <= 5) titles[static_cast<int>(lang)].insert(w.title());
    }
  }
  // Ten titles with one shared by prompts 3, 4 and 5 make 8, plus 10 bodies make 18 texts a
  // language, 36 in two.
  EXPECT_EQ(seen.size(), 36u);
  EXPECT_EQ(titles[0].size(), 1u);
  EXPECT_EQ(titles[1].size(), 1u);
}

TEST(UIGamePromtTest, AnySelectorOtherThanOneIsEnglish) {
  PromptWorld w;
  w.Load();
  w.garage->language_nomber = 2;
  UIGame_promt::prompt_nomber = 0;
  w.panel->ChoosePrompt();
  EXPECT_EQ(w.title(), w.panel->prompt_startgame_en_name);
}

}  // namespace
}  // namespace zv::game
