// The main menu as built for the game: first start language, texts in both languages, the
// continue label, tips, new game, character choice with its dance and camera glide, name
// entry with its error line, and the idle camera drift.
#include "scenes/menu/menu_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flow/start_game.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/net/link_service.h"
#include "platform/ui/ui_elements.h"
#include "support/test_engine.h"

namespace zv::game {
namespace {

// The menu over a shared store, with the city replaced by an empty stand-in scene so a load
// can be seen, and a link recorder in place of the browser.
struct MenuWorld {
  // A null store leaves the world with the test engine's own one. Passing another world's store
  // makes this one act as a later start of the game on the same device.
  explicit MenuWorld(Store* store = nullptr, std::string system_language = "en")
      : t(store, 7, Device(std::move(system_language))) {
    auto recorder = std::make_unique<net::RecordingLinkOpener>();
    // Ownership of the recorder moves to the link service below, so the plain pointer has to be
    // taken first for tests to read what was opened.
    links = recorder.get();
    t.engine.AddService<net::LinkService>(t.log, net::LinkSettings::BuildDefaults(),
                                          std::move(recorder));
    // Registered under 2, the number the menu loads for the city, so a test sees the load as a
    // change of scene number.
    t.engine.RegisterScene(2, [](Scene& s) { s.CreateObject("city_stand_in"); });
  }
  static DeviceInfo Device(std::string language) {
    DeviceInfo d;
    d.system_language = std::move(language);
    return d;
  }
  // Builds the menu and runs its first frame.
  Start_game& Start() {
    t.engine.RegisterScene(1, menu::BuildMenuScene);
    t.engine.LoadSceneNow(1);
    // Start methods run in this first frame, not in the load, so language, texts and the first tip
    // are settled once it returns. The reference is good until another scene replaces the menu.
    t.Step();
    return *menu();
  }
  Start_game* menu() {
    GameObject* o = t.scene().Find("Start_game");
    return o ? o->GetComponent<Start_game>() : nullptr;
  }
  GameObject* Find(const char* name) { return t.scene().Find(name); }
  // Reads the input field before the plain text, so one call serves labels and the name field
  // alike. An absent object gives a marker string that fails the comparison instead of crashing;
  // one that exists must carry either component.
  std::string Text(const char* name) {
    GameObject* o = Find(name);
    if (!o) return "(missing)";
    if (auto* f = o->GetComponent<UiInputField>()) return f->text();
    return o->GetComponent<UiText>()->text;
  }
  // An absent object counts as hidden, so a false result alone does not prove that the object
  // exists.
  bool Shown(const char* name) {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  // Taps a shown button as a player would; false when it is hidden.
  bool Click(const char* name) {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy() && o->GetComponent<UiButton>()->Click();
  }
  // Counts plays on the menu object's own audio source. It needs the menu scene to be loaded
  // still, so tests read it before the step that changes scene.
  int clicks() { return Find("Start_game")->GetComponent<AudioSource>()->play_count(); }
  Vec3 CameraAt() { return Find("Main Camera")->transform().position(); }
  Vec3 PointAt(const char* name) { return Find(name)->transform().position(); }

  testing::TestEngine t;
  net::RecordingLinkOpener* links = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// One device language, the number expected under the store's "language" key (1 for Russian, 0 for
// English), and the text expected on each named label.
struct LanguageCase {
  const char* system_language;
  float stored;
  std::vector<std::pair<const char*, const char*>> texts;
};

TEST(MenuTest, FirstStartWritesTheLanguageOfTheDeviceAndFillsEveryText) {
  // Neither code is one of the two languages shown: "be" has to fall to the Russian texts and "de"
  // to the English ones.
  const LanguageCase cases[] = {
      {"be",
       1,
       {{"text_game_name", "Зорване"},
        {"text_button_continue", "продолжить"},
        {"text_button_newgame", "новая игра"},
        {"text_button_othergames", "другие игры"},
        {"text_choose_character", "выбери персонажа"},
        {"text_error_name", "введите имя"},
        {"text_header_choose_name", "выбери имя"},
        {"text_button_name_select", "выбрать"}}},
      {"de",
       0,
       {{"text_game_name", "ZORVANE"},
        {"text_button_continue", "continue"},
        {"text_button_newgame", "new game"},
        {"text_button_othergames", "other games"},
        {"text_choose_character", "choose a character"},
        {"text_error_name", "enter your name"},
        {"text_header_choose_name", "choose a name"},
        {"text_button_name_select", "select"}}},
  };
  for (const LanguageCase& c : cases) {
    MenuWorld w(nullptr, c.system_language);
    Start_game& m = w.Start();
    EXPECT_TRUE(w.t.store.HasKey("language")) << c.system_language;
    EXPECT_EQ(w.t.store.GetFloat("language"), c.stored) << c.system_language;
    for (const auto& [name, text] : c.texts) EXPECT_EQ(w.Text(name), text) << name;
    // The tip on screen is one of the list of that language.
    const auto& tips = c.stored == 1 ? m.ru_advices : m.en_advices;
    // The tip is drawn at random, so the label is compared with whichever entry the menu's own
    // index points at.
    EXPECT_EQ(w.Text("text_advice"), tips[static_cast<size_t>(m.advice_nomber)]);
    EXPECT_GE(tips.size(), 12u);
    EXPECT_TRUE(w.Shown("UI_main_start"));
    EXPECT_FALSE(w.Shown("UI_choose_character"));
    EXPECT_FALSE(w.Shown("MainCharacter_man"));
    EXPECT_FALSE(w.Shown("input_error_text"));
  }
}

// Tips are paired by index. A tip missing from one list shows up as unequal lengths, and one left
// untranslated as two equal strings.
TEST(MenuTest, BothTipListsHoldTheSameTipsInTheSameOrder) {
  MenuWorld w;
  Start_game& m = w.Start();
  ASSERT_EQ(m.ru_advices.size(), m.en_advices.size());
  for (size_t i = 0; i < m.ru_advices.size(); ++i) {
    EXPECT_FALSE(m.ru_advices[i].empty());
    EXPECT_NE(m.ru_advices[i], m.en_advices[i]);
  }
}

TEST(MenuTest, ContinueIsDimmedAndDoesNothingWithoutASavedGame) {
  MenuWorld w;
  w.Start();
  EXPECT_EQ(w.Find("text_button_continue")->GetComponent<UiText>()->color,
            Start_game::kContinueDimmed);
  // The tap itself succeeds, since the dimmed button is still shown. That the menu ignores it
  // shows in the play count and the scene number.
  ASSERT_TRUE(w.Click("button_continue"));
  w.t.Step();
  EXPECT_EQ(w.clicks(), 0);  // not even the click
  EXPECT_EQ(w.t.scene().number(), 1);
}

TEST(MenuTest, ContinueWithASavedGameLoadsTheCity) {
  MenuWorld w;
  // Saved before Start, because the label's colour is settled by the time the first frame has run.
  w.t.store.SetInt("continue_save", 1);
  w.Start();
  EXPECT_EQ(w.Find("text_button_continue")->GetComponent<UiText>()->color,
            Start_game::kContinueShown);
  ASSERT_TRUE(w.Click("button_continue"));
  // Read before the step: the load happens in that step, and afterwards there is no Start_game
  // object to ask.
  EXPECT_EQ(w.clicks(), 1);
  w.t.Step();
  EXPECT_EQ(w.t.scene().number(), 2);
}

// Scripted random draws fix which tip comes up. With draws 0, 0, 0, 1 the fourth differs from tip
// 0 and is taken; with 0, 0, 0, 0, 1 the four tries are spent before the 1 is reached, so tip 0
// stays.
TEST(MenuTest, NextTipDrawsUpToFourTimesForADifferentTip) {
  struct Case {
    std::vector<std::string> tips;
    std::vector<int> draws;  // after the start-up draw of 0
    int expected;
  };
  const Case cases[] = {
      {{"only"}, {0, 0, 0, 0}, 0},
      {{"one", "two"}, {0, 0, 0, 1}, 1},
      {{"one", "two"}, {0, 0, 0, 0, 1}, 0},  // four draws hit the tip on screen
      {{"one", "two"}, {1}, 1},
  };
  for (const Case& c : cases) {
    MenuWorld w;
    // Start() is not used here, because the short tip list and the queued 0 must be in place after
    // the build but before the first frame draws a tip.
    w.t.engine.RegisterScene(1, menu::BuildMenuScene);
    w.t.engine.LoadSceneNow(1);
    Start_game& m = *w.menu();
    m.en_advices = c.tips;
    w.t.engine.random().QueueInt(0);
    w.t.Step();
    ASSERT_EQ(w.Text("text_advice"), c.tips[0]);
    for (int d : c.draws) w.t.engine.random().QueueInt(d);
    ASSERT_TRUE(w.Click("button_next_advice"));
    EXPECT_EQ(w.Text("text_advice"), c.tips[static_cast<size_t>(c.expected)]);
    // Holds the index on screen even when the tries ran out and the tip did not change.
    EXPECT_EQ(m.last_advice_nomber, c.expected);
    EXPECT_EQ(w.clicks(), 1);
  }
}

TEST(MenuTest, NewGameWipesTheStoreButKeepsTheChoiceNeverToRate) {
  for (bool never_rate : {true, false}) {
    MenuWorld w;
    w.t.store.SetInt("continue_save", 1);
    w.t.store.SetInt("moneys_save", 500);
    if (never_rate) w.t.store.SetInt("no_rating_save", 1);
    w.Start();
    // Makes sure that the menu's own key is in the store too, so the wipe is tested on more than
    // the keys set above.
    ASSERT_TRUE(w.t.store.HasKey("language"));
    ASSERT_TRUE(w.Click("button_newgame"));
    const auto left = w.t.store.Dump();
    // Fatal, because left[0] is read below. With the rating choice stored one key of the four
    // survives, and without it none of the three.
    ASSERT_EQ(left.size(), never_rate ? 1u : 0u);
    if (never_rate) {
      EXPECT_EQ(left[0].key, "no_rating_save");
    }
    w.t.Step();
    EXPECT_FALSE(w.Shown("UI_main_start"));
    EXPECT_TRUE(w.Shown("UI_choose_character"));
    EXPECT_TRUE(w.Shown("MainCharacter_man"));
    EXPECT_TRUE(w.Shown("MainCharacter_woman"));
    ExpectNear(w.CameraAt(), w.PointAt("camera_choosemenu_point"));
  }
}

// Two worlds on one store stand for quitting and starting again. New game has wiped continue_save,
// and it is written again only when a character is chosen. The first world owns the store and is
// declared first, so it outlives the second.
TEST(MenuTest, QuittingBeforeChoosingLeavesContinueDimmed) {
  MenuWorld first;
  first.t.store.SetInt("continue_save", 1);
  first.Start();
  first.Click("button_newgame");
  MenuWorld second(&first.t.store);
  second.Start();
  EXPECT_EQ(second.Find("text_button_continue")->GetComponent<UiText>()->color,
            Start_game::kContinueDimmed);
}

// One character button with what choosing it must lead to: the number stored under
// sexual_character, the name suggested in the field, the figure that dances and the point where
// the camera ends.
struct ChoiceCase {
  const char* button;
  int sexual;
  const char* name;
  const char* figure;
  const char* close_up;
};

TEST(MenuTest, ChoosingACharacterNamesThemDancesOnceAndGlidesTheCamera) {
  const ChoiceCase cases[] = {
      {"button_choose_man", 1, "Kostya", "MainCharacter_man", "camera_man_point"},
      {"button_choose_woman", 2, "Karina", "MainCharacter_woman", "camera_woman_point"},
  };
  struct Dance {
    int draw;
    const char* flag;
  };
  for (const ChoiceCase& c : cases) {
    // The draws sit on both edges of each range: 0 to 10 gives the first dance, 11 to 20 the
    // second and 21 to 29 the third.
    for (const Dance d : {Dance{0, "dance_1"}, Dance{10, "dance_1"}, Dance{11, "dance_2"},
                          Dance{20, "dance_2"}, Dance{21, "dance_3"}, Dance{29, "dance_3"}}) {
      MenuWorld w;
      w.Start();
      w.Click("button_newgame");
      w.t.Step();
      const Vec3 from = w.CameraAt();
      // Queued right before the tap, after the start-up tip has been drawn, so that the dance
      // takes this number.
      w.t.engine.random().QueueInt(d.draw);
      ASSERT_TRUE(w.Click(c.button));
      Animator* a = w.Find(c.figure)->GetComponent<Animator>();
      EXPECT_TRUE(a->GetBool(d.flag)) << d.draw;
      EXPECT_EQ(w.Text("name_field"), c.name);
      EXPECT_EQ(w.t.store.GetInt("sexual_character"), c.sexual);
      // Choosing already makes the game one that can be continued, while the player's name is
      // stored only once it is confirmed.
      EXPECT_TRUE(w.t.store.HasKey("continue_save"));
      EXPECT_FALSE(w.t.store.HasKey("playername_save"));
      ExpectNear(w.CameraAt(), from);  // the glide's first placement is the choice point
      // Just longer than the flag's 0.1 s pulse, after which the name panel replaces the choice
      // panel. Both figures stay in view.
      w.t.Run(0.12);
      EXPECT_FALSE(a->GetBool(d.flag));
      EXPECT_TRUE(w.Shown("UI_choose_character_name"));
      EXPECT_FALSE(w.Shown("UI_choose_character"));
      EXPECT_TRUE(w.Shown("MainCharacter_man"));
      EXPECT_TRUE(w.Shown("MainCharacter_woman"));
      w.t.Run(1.0);  // 51 placements, one a frame
      ExpectNear(w.CameraAt(), w.PointAt(c.close_up));
    }
  }
}

// The dance is a clip: a 0.1 s pulse of its flag plays it through, then the limbs rest.
TEST(MenuTest, APickedCharacterDancesAfterTheFlagDropsAndThenRests) {
  MenuWorld w;
  w.Start();
  w.Click("button_newgame");
  w.t.Step();
  GameObject* arm = w.Find("MainCharacter_woman")->FindChild("arm_right");
  // Kept before the choice, so that later angles measure how far the arm has turned from this
  // pose, whatever the pose is.
  const Quat rest = arm->transform().local_rotation();
  w.t.engine.random().QueueInt(0);  // dance_1: arms up
  w.Click("button_choose_woman");
  w.t.Run(1.0);
  EXPECT_GT(glm::degrees(glm::angle(arm->transform().local_rotation() * glm::inverse(rest))), 90);
  w.t.Run(4.0);
  EXPECT_LT(glm::degrees(glm::angle(arm->transform().local_rotation() * glm::inverse(rest))), 0.5f);
}

// Each dance is its own clip: the flag drawn plays it, and the figure stands again after it.
// The third turns the whole figure well round one way and the other.
TEST(MenuTest, EachDancePlaysItsClipAndTheThirdTurnsTheFigureRound) {
  struct Case {
    int draw;
    const char* clip;
    float turn_at_least;  // degrees the whole figure turns from its rest, at most, during it
  };
  // A limit of 0 asks nothing of the second dance, since the largest angle starts at 0 and cannot
  // fall.
  for (const Case& k : {Case{0, "dance_1", 10}, Case{15, "dance_2", 0}, Case{25, "dance_3", 120}}) {
    MenuWorld w;
    w.Start();
    w.Click("button_newgame");
    w.t.Step();
    GameObject* model = w.Find("MainCharacter_man")->FindChild("model");
    Animator* a = w.Find("MainCharacter_man")->GetComponent<Animator>();
    w.t.engine.random().QueueInt(k.draw);
    w.Click("button_choose_man");
    float turned = 0;
    // 3.8 s at 60 frames a second is 228 steps. The largest turn is kept because the figure swings
    // back before the clip ends.
    for (int i = 0; i < 3.8 * 60; ++i) {
      w.t.Step();
      turned = std::max(turned, glm::degrees(glm::angle(model->transform().local_rotation())));
    }
    // Still playing after 3.8 s and over 2.5 s later, so each clip's length is held between those
    // two marks.
    ASSERT_NE(a->states().playing(), nullptr) << k.clip;
    EXPECT_EQ(a->states().playing()->name(), k.clip);
    EXPECT_GE(turned, k.turn_at_least) << k.clip;
    w.t.Run(2.5);
    EXPECT_EQ(a->states().playing(), nullptr) << k.clip << " is over";
  }
}

// The limit counts characters, not bytes: "Зоя" is three characters in six bytes. Spaces count
// like any others, and format marks such as %s and {} must come back from the store unchanged.
TEST(MenuTest, ANameNeedsThreeCharactersAndIsStoredAsTyped) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {{"Kos", true}, {"Ko", false}, {"   ", true},         {"Зоя", true},
                        {"Ё", false},  {"", false},   {"O'Neil %s {}", true}};
  for (const Case& c : cases) {
    MenuWorld w;
    w.Start();
    w.Click("button_newgame");
    w.t.Step();
    w.Click("button_choose_man");
    w.t.Step();
    // Replaces the suggested name that choosing the character put in the field, which would
    // otherwise be accepted.
    w.Find("name_field")->GetComponent<UiInputField>()->SetText(c.typed);
    ASSERT_TRUE(w.Click("button_name_select")) << c.typed;
    w.t.Step();
    EXPECT_EQ(w.t.scene().number(), c.accepted ? 2 : 1) << c.typed;
    EXPECT_EQ(w.t.store.HasKey("playername_save"), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(w.t.store.GetString("playername_save"), c.typed);
    } else {
      EXPECT_TRUE(w.Shown("input_error_text")) << c.typed;
    }
  }
}

TEST(MenuTest, TheErrorLineHoldsForATenthThenFadesAndANewErrorRestartsIt) {
  MenuWorld w;
  w.Start();
  w.Click("button_newgame");
  w.t.Step();
  w.Click("button_choose_man");
  w.t.Step();
  auto* field = w.Find("name_field")->GetComponent<UiInputField>();
  auto* line = w.Find("text_error_name")->GetComponent<UiText>();
  field->SetText("Ko");
  w.Click("button_name_select");
  EXPECT_EQ(line->color, Start_game::kErrorColor);
  w.t.Run(0.09);
  EXPECT_TRUE(w.Shown("input_error_text"));
  EXPECT_EQ(line->color.a, 1.0f);
  w.t.Run(1.0);
  // 1.09 s have passed since the error. Less the 0.1 s hold, that is 0.99 s of fading at 0.6 a
  // second, which leaves an alpha of about 0.41. The margin allows for whole frames.
  EXPECT_NEAR(line->color.a, 1 - 0.6f * 0.99f, 0.03f);
  EXPECT_EQ(line->color.r, 1.0f);
  EXPECT_NEAR(line->color.g, 0.43f, 1e-6f);
  w.Click("button_name_select");  // a new error during the fade restarts it
  // Without a restart the line would be gone by now, 2.09 s after the first error. Restarted, it
  // has faded for 0.9 s and keeps an alpha of about 0.46.
  w.t.Run(1.0);
  EXPECT_TRUE(w.Shown("input_error_text"));
  // 1.8 s after the restart, 1.7 s of fading at 0.6 comes to 1.02, just past fully clear, so the
  // line is hidden and its flag dropped.
  w.t.Run(0.8);
  EXPECT_FALSE(w.Shown("input_error_text"));
  EXPECT_FALSE(w.menu()->input_error);
}

TEST(MenuTest, TheNameFieldKeepsSixteenCharactersAndNoControlCharacters) {
  MenuWorld w;
  w.Start();
  auto* field = w.Find("name_field")->GetComponent<UiInputField>();
  EXPECT_EQ(field->character_limit, 16);
  field->SetText("Александра-Мария Петрова");
  // Cut at 16 characters, not bytes: ten letters, the hyphen and five more letters.
  EXPECT_EQ(field->text(), "Александра-Мария");
  // The newline, tab, escape, delete and the two-byte control character U+0085 are dropped. What
  // followed the escape is ordinary text and stays.
  field->SetText("An\nna\t\x1b[31m\x7f\xc2\x85!");
  EXPECT_EQ(field->text(), "Anna[31m!");
}

TEST(MenuTest, OtherGamesOpensTheMakersPage) {
  MenuWorld w;
  w.Start();
  ASSERT_TRUE(w.Click("button_othergames"));
  ASSERT_EQ(w.links->opened.size(), 1u);
  // Compared with the same defaults the service was built from, so the test does not repeat the
  // address.
  EXPECT_EQ(w.links->opened[0], net::LinkSettings::BuildDefaults().other_games);
  EXPECT_EQ(w.clicks(), 1);
}

TEST(MenuTest, TheIdleCameraDriftsTowardPointOneThenBackAndAt25sDoesBoth) {
  MenuWorld w;
  Start_game& m = w.Start();
  // The looser tolerance leaves room for the drift of the first frame, which has already run.
  ExpectNear(w.CameraAt(), w.PointAt("camera_default_point0"), 0.01f);
  const Vec3 p0 = w.PointAt("camera_default_point0"), p1 = w.PointAt("camera_default_point1");
  w.t.Run(10);
  EXPECT_LT(glm::length(w.CameraAt() - p1), glm::length(p0 - p1));

  constexpr double dt = 0.0625;  // exact in binary, so the clock lands on 25 exactly
  // The share of the remaining distance covered in one step: 0.05 a second times 0.0625 s, or
  // 0.003125.
  constexpr float k = 0.05f * static_cast<float>(dt);
  // One step short of the mark: 24.9375 + 0.0625 is exactly 25 in a float, which the equality
  // check below relies on.
  m.cam_move_timer = 25.0f - static_cast<float>(dt);
  const Vec3 before = w.CameraAt();
  w.t.Step(dt);
  ASSERT_EQ(m.cam_move_timer, 25.0f);
  const Vec3 toward1 = before + (p1 - before) * k;
  // At exactly 25 both moves happen in one frame, and the second starts from where the first left
  // the camera, so their order matters to the result.
  ExpectNear(w.CameraAt(), toward1 + (p0 - toward1) * k);

  const Vec3 at25 = w.CameraAt();
  w.t.Step(dt);  // past 25: back toward point 0 only
  ExpectNear(w.CameraAt(), at25 + (p0 - at25) * k);
  m.cam_move_timer = 50.0f;
  w.t.Step(dt);  // above 50 the clock restarts
  EXPECT_EQ(m.cam_move_timer, 0.0f);
}

}  // namespace
}  // namespace zv::game
