// Every number a player or a script types, on the console or the command line, is checked:
// out of range, not a number or infinite is refused with a message and changes nothing.
#include <gtest/gtest.h>

#include "app/app_options.h"
#include "app/run_loops.h"
#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace zv {
namespace {

struct BadCommand {
  const char* line;
};

// Every row must use the key "k", the input "w" or the object "box", because the test looks only
// at those for changes. Some values sit just past a limit: -2147483649 is one below the smallest
// 32-bit int. Others are finite but too large for the target, such as 1e300 for a float.
const BadCommand kBadCommands[] = {
    {"scene nan"},
    {"scene 1e30"},
    {"scene -1"},
    {"scene 0.5"},
    {"wait nan"},
    {"wait inf"},
    {"wait -1"},
    {"wait 1e300"},
    {"teleport box nan 20 1000"},
    {"teleport box 1 inf 3"},
    {"teleport box 1 2 -1e30"},
    {"teleport box 1 2 3 nan"},
    {"teleport box 1 2 3 1e30"},
    {"store set k int 3000000000"},
    {"store set k int -2147483649"},
    {"store set k int 1.9"},
    {"store set k int nan"},
    {"store set k float nan"},
    {"store set k float inf"},
    {"store set k float 1e300"},
    {"hold w nan"},
    {"hold w 1e30"},
    {"hold w -inf"},
    {"quality nan"},
    {"quality 1e30"},
    {"quality 4"},
};

// An engine with the game's console commands over a scene holding one object, "box";
// scene 1 is another scene to load.
struct ConsoleRun {
  ConsoleRun() {
    app::AppOptions options;
    options.headless = true;
    app::InstallServices(t.engine, options);
    // Normal output and errors are collected apart, so a test can tell a refusal from a reply.
    t.engine.console().set_output([this](std::string_view s) { out.emplace_back(s); });
    t.engine.console().set_error_output([this](std::string_view s) { err.emplace_back(s); });
    t.engine.RegisterScene(1, [](Scene& s) { s.CreateObject("other"); });
    t.Load([](Scene& s) { s.CreateObject("box"); });
  }
  // Enqueue only hands over the script; the commands run as frames pass, so the frame count must
  // cover any wait in it.
  void Run(const std::string& script, int frames) {
    t.engine.console().Enqueue(script);
    for (int i = 0; i < frames; ++i) t.Step();
  }
  testing::TestEngine t;
  std::vector<std::string> out, err;
};

TEST(BoundedCommandsTest, ANumberOutOfRangeOrNotFiniteIsAnErrorAndChangesNothing) {
  for (const auto& c : kBadCommands) {
    SCOPED_TRACE(c.line);
    // A new engine and store for each command, so that one row's effects or exit status cannot
    // hide another's.
    ConsoleRun run;
    // The echo would write to the normal output if the script went on, so an empty output below
    // shows that the error dropped the rest.
    run.Run(std::string(c.line) + "; echo unreachable", 3);

    EXPECT_EQ(run.t.engine.exit_status(), 1);
    // Stops here if the count is wrong, because the next line reads the first element.
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0].rfind("error: ", 0), 0u) << run.err[0];
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(run.t.store.HasKey("k"));
    EXPECT_FALSE(run.t.engine.input().GetKey("w"));
    GameObject* box = run.t.scene().Find("box");
    // Scene 1 has no "box", so losing it would mean that a refused scene command had loaded
    // another scene.
    ASSERT_NE(box, nullptr) << "the scene changed";
    const Vec3 p = box->transform().position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(box->transform().euler_angles().y, 0.0f);
  }
}

TEST(BoundedCommandsTest, NumbersInRangeStillWork) {
  ConsoleRun run;
  // The scene change comes last because "pos box" needs the first scene. Twenty frames must get
  // past the 0.1 s wait but end while "w" is still held.
  run.Run(
      "store set lo int -2147483648; store set hi int 2147483647; store set w int 2.0; "
      "store set f float -3.4e38; teleport box 1e6 -5 2.5 -90; hold w 0.5; quality 3; "
      "store get lo; store get hi; store get w; pos box; quality; wait 0.1; scene 1",
      20);
  // The message is evaluated only on failure, when there is a first element to read.
  EXPECT_TRUE(run.err.empty()) << run.err[0];
  // Setting the quality prints a line too, hence the first entry. The int 2.0 is accepted because
  // it is whole, and a yaw of -90 reads back as 270.
  EXPECT_EQ(run.out,
            (std::vector<std::string>{"quality = 3", "lo = -2147483648", "hi = 2147483647", "w = 2",
                                      "box = 1000000.000 -5.000 2.500 yaw 270.00", "quality = 3"}));
  EXPECT_EQ(run.t.store.GetFloat("f"), -3.4e38f);
  EXPECT_TRUE(run.t.engine.input().GetKey("w"));
  EXPECT_NE(run.t.scene().Find("other"), nullptr);
}

// The option's name comes first and its value second; the test relies on that order.
struct BadOption {
  std::vector<std::string> args;
};

// Several rows sit beside values accepted further down: a step of 1.5 is refused and 1 is taken,
// and a width of 99999 is refused while 16384 is taken. The long seed does not fit in 64 bits.
const BadOption kBadOptions[] = {
    {{"--dt", "nan"}},
    {{"--dt", "inf"}},
    {{"--dt", "0"}},
    {{"--dt", "1.5"}},
    {{"--dt", "-0.01"}},
    {{"--seed", "-1"}},
    {{"--seed", "1.5"}},
    {{"--seed", "99999999999999999999999"}},
    {{"--scene", "nan"}},
    {{"--scene", "1e30"}},
    {{"--scene", "-2"}},
    {{"--scene", "2.5"}},
    {{"--bench-frames", "0"}},
    {{"--bench-frames", "1e30"}},
    {{"--bench-frames", "nan"}},
    {{"--window", "0x720"}},
    {{"--window", "99999x720"}},
    {{"--window", "nanx720"}},
    {{"--screen", "1280x"}},
    {{"--screen", "1280x-720"}},
};

TEST(BoundedOptionsTest, AnOptionOutOfRangeOrNotFiniteIsRefusedByName) {
  for (const auto& c : kBadOptions) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, error).has_value());
    // Searching backwards from position 0 matches only at the start, so the error has to begin
    // with the option's name.
    EXPECT_EQ(error.rfind(c.args[0], 0), 0u) << error;
  }
}

TEST(BoundedOptionsTest, OptionsInRangeAreRead) {
  std::string error;
  const auto o = app::ParseOptions({"--dt", "1", "--seed", "18446744073709551615", "--scene", "2",
                                    "--bench-frames", "10", "--window", "16384x1"},
                                   error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dt, 1.0);
  // The largest 64-bit value, 2 to the power 64 minus 1. A double cannot hold it exactly, so
  // reading the seed through one would fail here.
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_EQ(o->scene, 2);
  EXPECT_EQ(o->bench_frames, 10);
  EXPECT_EQ(o->window_width, 16384);
  EXPECT_EQ(o->window_height, 1);
}

}  // namespace
}  // namespace zv
