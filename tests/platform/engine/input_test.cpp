// How sources combine into a control's value: shares add within the range, the console
// presses a pedal by its depth, and a control defined under a held key or trigger starts held.
#include "platform/engine/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

using Kind = ControlSource::Kind;

TEST(Input, SourcesAddWithinTheRangeAndEachChangeIsHeardOnce) {
  Input in;
  std::vector<float> heard;
  in.DefineControl(
      {"steer",
       ControlSpec::Type::kAxis,
       -1,
       1,
       {{Kind::kKey, "a", -1, 0}, {Kind::kKey, "d", 1, 0}, {Kind::kPadAxis, "leftx", 1, 0}}},
      [&](float v) { heard.push_back(v); });
  in.SetKey("d", true);
  in.SetKey("a", true);  // both held: they cancel
  in.SetPadAxis("leftx", 0.5f);
  in.SetKey("a", false);  // 1 + 0.5 stays at the end of the range
  in.SetKey("d", false);
  EXPECT_EQ(heard, (std::vector<float>{1, 0, 0.5f, 1, 0.5f}));
  in.SetPadAxis("leftx", 0.5f);  // no change, nothing heard
  EXPECT_EQ(heard.size(), 5u);
}

TEST(Input, TheConsoleHoldsAPedalByItsDepthAndPressesKeys) {
  Input in;
  float back = 0;
  in.DefineControl({"accel_back", ControlSpec::Type::kAxis, -1, 0, {{Kind::kKey, "s", -1, 0}}},
                   [&](float v) { back = v; });
  EXPECT_TRUE(in.Hold("accel_back", 1));
  EXPECT_EQ(back, -1);
  EXPECT_TRUE(in.Hold("accel_back", -0.5f));
  EXPECT_EQ(back, -0.5f);
  EXPECT_TRUE(in.Release("accel_back"));
  EXPECT_EQ(back, 0);
  EXPECT_TRUE(in.Hold("s", 1));  // a key by name drives what it is a source of
  EXPECT_EQ(back, -1);
  EXPECT_TRUE(in.Release("s"));
  EXPECT_EQ(back, 0);
  EXPECT_FALSE(in.Hold("nothing", 1));
  EXPECT_FALSE(in.Release("nothing"));
}

TEST(Input, AControlDefinedWhileItsSourcesAreHeldStartsHeld) {
  Input in;
  in.SetKey("w", true);
  in.SetPadAxis("righttrigger", 0.25f);
  in.SetPadButton("b", true);
  float gas = 0, hand = 0;
  in.DefineControl(
      {"gas", ControlSpec::Type::kAxis, 0, 1, {{Kind::kPadAxis, "righttrigger", 1, 0}}},
      [&](float v) { gas = v; });
  in.DefineControl({"hand", ControlSpec::Type::kButton, 0, 1, {{Kind::kPadButton, "b", 1, 0}}},
                   [&](float v) { hand = v; });
  in.DefineControl({"walk", ControlSpec::Type::kAxis, -1, 1, {{Kind::kKey, "w", 1, 0}}}, {});
  EXPECT_EQ(gas, 0.25f);
  EXPECT_EQ(hand, 1);
  EXPECT_EQ(in.Value("walk"), 1);
}

}  // namespace
}  // namespace zv
