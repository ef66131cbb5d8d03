/*
 * Checks that random ranges keep their bounds, that equal seeds give equal runs, and that a log
 * capture receives each line.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/engine/log.h"

namespace zv {
namespace {

TEST(RandomSource, IntegerRangesExcludeTheTopFloatRangesIncludeBoth) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
    const float f = r.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(RandomSource, SeededRunsRepeatAndQueuedValuesComeFirst) {
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  // Queued values are handed out before the generator is asked, so a test can force an outcome.
  a.QueueInt(98);
  a.QueueFloat(0.25f);
  EXPECT_EQ(a.Range(0, 100), 98);
  EXPECT_FLOAT_EQ(a.Range(0.0f, 1.0f), 0.25f);
}

TEST(DebugLog, CaptureSeesEveryLine) {
  Log log;
  // Silencing stderr does not keep lines from the capture.
  log.SilenceStderr();
  LogCapture capture(log);
  log.Info("save_player_position");
  log.Warn("careful");
  EXPECT_TRUE(capture.Contains("save_player_position"));
  EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
}  // namespace zv
