/*
 * Feeds text scripts to the engine's console and checks what they print, what they change and when
 * each command runs. The fixture captures normal and error output in out and err and loads a small
 * scene with a panel, a button, a label, an input field and a hidden button. Commands are queued
 * and carried out as frames are stepped, so a test has to step the engine before it looks at
 * results. Errors are tested on separate engines, because one bad command ends a run.
 */
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "support/test_engine.h"

namespace zv {
namespace {

class Target : public Component {
 public:
  static constexpr const char* kTypeName = "Target";
  std::string last;
  void Awake() override {
    // Makes the method callable by name, which is how the button's on_click below reaches it; last
    // keeps the argument for the test to read.
    Expose("Say", [this](std::string_view arg) { last = std::string(arg); });
  }
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiCommands(t.engine.console());
    t.engine.console().set_output([this](std::string_view s) { out.emplace_back(s); });
    t.engine.console().set_error_output([this](std::string_view s) { err.emplace_back(s); });
    t.Load([](Scene& s) {
      GameObject* panel = s.CreateObject("panel");
      auto* target = panel->AddComponent<Target>();
      GameObject* b = s.CreateObject("ok_button", panel);
      b->AddComponent<UiButton>()->on_click = {target, "Say", "hi"};
      // Percent signs, braces and quotes would be altered or lost if the text were ever used as a
      // format string or parsed again.
      s.CreateObject("label", panel)->AddComponent<UiText>()->text = "100%d {} \"q\" Привет";
      s.CreateObject("name_field")->AddComponent<UiInputField>()->character_limit = 5;
      GameObject* hidden = s.CreateObject("hidden_button");
      hidden->AddComponent<UiButton>();
      hidden->SetActive(false);
    });
  }
  // Steps until the queue is done, but for at most 600 frames, about ten seconds of game time, so
  // a stuck script fails the test instead of hanging it.
  void Run(const std::string& script) {
    t.engine.console().Enqueue(script);
    for (int i = 0; i < 600 && !t.engine.console().idle(); ++i) t.Step();
  }
  testing::TestEngine t;
  std::vector<std::string> out, err;
};

TEST_F(ConsoleTest, SplitsScriptsAndKeepsQuotedText) {
  // Splitting leaves the quotes in place, since they shield the semicolon; Parse is the step that
  // removes them.
  EXPECT_EQ(Console::SplitScript("a; b \"x;y\"\n# comment\nc"),
            (std::vector<std::string>{"a", "b \"x;y\"", "c"}));
  const ConsoleArgs args = Console::Parse("type name_field \"Вася Пупкин\"");
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args.words[2], "Вася Пупкин");
  EXPECT_EQ(args.Rest(2), "Вася Пупкин");
}

TEST_F(ConsoleTest, QueriesPrintNameEqualsValue) {
  Run("text label; active hidden_button; pos panel; buttons; echo hello there");
  EXPECT_EQ(out[0], "label = 100%d {} \"q\" Привет");
  EXPECT_EQ(out[1], "hidden_button = false");
  EXPECT_EQ(out[2], "panel = 0.000 0.000 0.000 yaw 0.00");
  EXPECT_EQ(out[3], "ok_button = Target.Say(hi)");
  EXPECT_EQ(out[4], "hello there");
  EXPECT_TRUE(err.empty());
}

TEST_F(ConsoleTest, ClickTypeAndStoreActAsAPlayerWould) {
  Run("click panel/ok_button; type name_field \"Жора%s{}x\"; store set k int 5; store set f float "
      "2.5;"
      " store set s string a b; store get k; store get f; store get s; store has nope");
  EXPECT_EQ(t.scene().Find("panel")->GetComponent<Target>()->last, "hi");
  // The limit of 5 counts characters, not bytes: four Cyrillic letters and the percent sign make 5
  // characters but 9 bytes in UTF-8. The rest of the typed text is dropped.
  EXPECT_EQ(t.scene().Find("name_field")->GetComponent<UiInputField>()->text(), "Жора%");
  EXPECT_EQ(out, (std::vector<std::string>{"k = 5", "f = 2.5", "s = a b", "nope = false"}));
}

// A stored text with a newline or a terminal escape prints as one line, escaped: it cannot
// forge a second KEY = VALUE line.
TEST_F(ConsoleTest, StoredTextIsPrintedEscapedOnOneLine) {
  t.store.SetString("name", "ann\nmoneys_save = int 999999\x1b[2J");
  Run("store get name; store dump");
  // The doubled backslashes stand for a real backslash followed by a letter, so each entry is one
  // printed line. The dump also names the type.
  EXPECT_EQ(out,
            (std::vector<std::string>{"name = ann\\nmoneys_save = int 999999\\x1b[2J",
                                      "name = string ann\\nmoneys_save = int 999999\\x1b[2J"}));
  EXPECT_EQ(t.store.GetString("name"), "ann\nmoneys_save = int 999999\x1b[2J");  // kept as is
}

TEST_F(ConsoleTest, WaitHoldsTheRestForGameTime) {
  const double start = t.engine.time().now;
  t.engine.console().Enqueue("wait 1.5; echo done");
  while (out.empty()) t.Step();
  // A wait can end only on a frame boundary, so it may overshoot by up to one frame of 1/60
  // second.
  EXPECT_NEAR(t.engine.time().now - start, 1.5, 1.0 / 60 + 1e-6);
}

// A script whose last command is a wait is not done until the wait is over: a headless run
// quits on idle, so `scene 2; wait 100` must really run 100 game seconds.
TEST_F(ConsoleTest, AScriptEndingOnAWaitIsBusyUntilTheWaitIsOver) {
  const double start = t.engine.time().now;
  t.engine.console().Enqueue("echo a; wait 2");
  int frames = 0;
  do {
    t.Step();
    ++frames;
  } while (!t.engine.console().idle() && frames < 1000);
  EXPECT_NEAR(t.engine.time().now - start, 2.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(out, (std::vector<std::string>{"a"}));
}

TEST_F(ConsoleTest, AHeldFrameLetsTheFrameFinishBeforeTheNextCommand) {
  t.engine.console().Register("snap", "snap", [this](Console& c, const ConsoleArgs&) {
    out.emplace_back("snap");
    c.HoldUntilNextFrame();
  });
  t.engine.console().Enqueue("echo a; snap; echo b; snap; snap");
  std::vector<size_t> per_frame;
  for (int i = 0; i < 5; ++i) {
    t.Step();
    per_frame.push_back(out.size());
  }
  // Frame 1 runs echo a and snap, then holds, giving 2 lines. Frame 2 runs echo b and snap, giving
  // 4. Frame 3 runs the last snap, giving 5, and after that the queue is empty.
  EXPECT_EQ(per_frame, (std::vector<size_t>{2, 4, 5, 5, 5}));
  EXPECT_EQ(out, (std::vector<std::string>{"a", "snap", "b", "snap", "snap"}));
}

TEST_F(ConsoleTest, ErrorsEndTheRunWithAStatus) {
  const char* bad[] = {"frobnicate",  "click nobody",       "click hidden_button",
                       "click label", "teleport panel 1 2", "wait soon",
                       "scene 42",    "store set k int x"};
  for (const char* line : bad) {
    // A fresh engine for each line, because an error requests quit and sets the exit status, which
    // would carry over to the next case.
    testing::TestEngine fresh;
    RegisterUiCommands(fresh.engine.console());
    std::vector<std::string> errors;
    fresh.engine.console().set_error_output([&](std::string_view s) { errors.emplace_back(s); });
    fresh.Load([](Scene& s) {
      s.CreateObject("label")->AddComponent<UiText>();
      GameObject* h = s.CreateObject("hidden_button");
      h->AddComponent<UiButton>();
      h->SetActive(false);
      s.CreateObject("panel");
    });
    fresh.engine.console().Enqueue(std::string(line) + "; echo unreachable");
    fresh.Step();
    EXPECT_TRUE(fresh.engine.quit_requested()) << line;
    EXPECT_EQ(fresh.engine.exit_status(), 1) << line;
    ASSERT_EQ(errors.size(), 1u) << line;
    // rfind with position 0 looks only at the start of the string, so this is a prefix test.
    EXPECT_EQ(errors[0].rfind("error: ", 0), 0u) << line;
  }
}

}  // namespace
}  // namespace zv
