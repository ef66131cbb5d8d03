// A process killed at a random moment loses at most the frame it was committing, never half
// of one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "platform/store/store.h"
#include "platform/store/store_test_support.h"

namespace zv {
namespace {

using testing::NumberedKey;
using testing::QuietLog;
using testing::TempDir;

constexpr int kKeys = 9;

// The child: frame n writes k0..k8 and "frame" = n, commits, then reports n on `report_fd`
// once the commit went through (a frame that meets a checkpoint rides with the next one).
[[noreturn]] void RunFramesUntilKilled(const std::filesystem::path& dir, int report_fd) {
  QuietLog quiet;
  auto store = Store::Open(dir, quiet.log);
  if (store == nullptr) _exit(3);
  int32_t frame = store->GetInt("frame", -1);
  for (;;) {
    ++frame;
    for (int k = 0; k < kKeys; ++k) store->SetInt(NumberedKey("k", k), frame);
    store->SetInt("frame", frame);
    if (!store->CommitFrame()) continue;
    if (write(report_fd, &frame, sizeof frame) != sizeof frame) _exit(4);
  }
}

// Reads whole reports until `deadline`, then (after the kill) whatever is left in the pipe.
int32_t ReadReports(int fd, std::chrono::steady_clock::time_point deadline, int32_t last) {
  int32_t value = 0;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return last;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    if (read(fd, &value, sizeof value) != sizeof value) return last;
    last = value;
  }
}

int32_t DrainReports(int fd, int32_t last) {
  int32_t value = 0;
  while (read(fd, &value, sizeof value) == sizeof value) last = value;
  return last;
}

TEST(StoreCrashTest, AKilledWriterLeavesTheLastCommittedFrameWhole) {
  TempDir dir;
  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(500, 6000);
  int32_t highest_seen = -1;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunFramesUntilKilled(dir.path(), fds[1]);
    }
    close(fds[1]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(delay_us(rng));
    int32_t reported = ReadReports(fds[0], deadline, -1);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);
    reported = DrainReports(fds[0], reported);  // written after a commit returned: must be kept
    close(fds[0]);

    QuietLog quiet;
    LogCapture capture(quiet.log);
    auto store = Store::Open(dir.path(), quiet.log);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    const int32_t frame = store->GetInt("frame", -1);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(store->GetInt(NumberedKey("k", k), -1), frame) << k;
    EXPECT_GE(frame, reported);
    EXPECT_GE(frame, highest_seen);  // an earlier round's frames never disappear
    highest_seen = std::max(highest_seen, frame);
  }
  EXPECT_GT(highest_seen, 200);  // the children did commit frames, not just start up
}

}  // namespace
}  // namespace zv
