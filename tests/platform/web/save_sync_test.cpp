// When the browser build copies the saved game to persistent storage: never more often than
// every 2 s, never later than 2 s after a frame that committed, and not at all while nothing
// was committed since the last copy.
#include "platform/web/save_sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv::web {
namespace {

struct Frame {
  double now;
  uint64_t commits;
  bool copies;
};

TEST(SaveSyncSchedule, CopiesCommittedFramesAtMostEveryTwoSeconds) {
  const std::vector<Frame> frames = {
      {0.0, 0, false},   // nothing committed yet
      {0.5, 1, true},    // the first commit copies at once
      {0.6, 2, false},   // another, too soon: waits
      {1.0, 2, false},   // still waiting
      {2.5, 2, true},    // 2 s after the last copy: the waiting commit goes
      {3.0, 2, false},   // nothing new
      {9.0, 2, false},   // however long nothing is committed
      {9.1, 3, true},    // a commit after a quiet spell copies at once
      {10.0, 4, false},  // and the one after waits again
      {11.09, 4, false}, {11.1, 4, true},
  };
  SaveSyncSchedule s;
  for (const Frame& f : frames) {
    EXPECT_EQ(s.AfterFrame(f.commits, f.now), f.copies) << "at " << f.now << " s";
  }
  EXPECT_FALSE(s.pending());
}

TEST(SaveSyncSchedule, AWaitingCommitIsPendingUntilCopied) {
  SaveSyncSchedule s;
  ASSERT_TRUE(s.AfterFrame(1, 10.0));
  EXPECT_FALSE(s.AfterFrame(2, 10.1));
  EXPECT_TRUE(s.pending());
  EXPECT_TRUE(s.AfterFrame(2, 12.0));
  EXPECT_FALSE(s.pending());
}

}  // namespace
}  // namespace zv::web
