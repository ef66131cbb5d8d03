// Copies the write-ahead log back into the settings file on a worker thread, so the game
// thread's frame commits never wait for a checkpoint.
//
// Policy: the game thread asks for a checkpoint once the log passes a number of frames; the
// worker runs a PASSIVE checkpoint, which takes no lock a commit needs. Once the whole log is
// copied, the worker rewinds it (the first write into it starts it again and syncs its
// header, which a frame commit must not wait for), which keeps the file bounded. A commit that runs
// during the checkpoint leaves the log not fully copied; when commits come so fast that this
// keeps happening and the log passes `hold_frames`, the worker raises a hold, waits for the
// commit in progress (if any) to end, and checkpoints again. Frame commits that find the
// hold raised do not wait: they skip, and their changes go, whole, into the next frame's
// transaction. At 60 frames a second a checkpoint ends long before the next commit, so the
// hold is for commits coming back to back.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <semaphore>
#include <thread>

#include "platform/store/sqlite_handle.h"

namespace zv {

class Log;

class WalCheckpointer {
 public:
  // Opens a second connection to `file`; null (and logged) when that fails.
  static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& file, int hold_frames,
                                                Log& log);
  ~WalCheckpointer();  // finishes a running checkpoint, then joins
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Game thread. Never blocks; requests made while one is pending merge into it.
  void Request();

  // Game thread, around a commit. False: a held checkpoint runs, skip this commit (and do not
  // call EndCommit). Never blocks.
  bool BeginCommit();
  void EndCommit() { committing_.store(false); }

  // Checkpoints run so far, and how many of them held commits back; for tests and benchmarks.
  int completed() const { return completed_.load(std::memory_order_relaxed); }
  int held() const { return held_.load(std::memory_order_relaxed); }

 private:
  WalCheckpointer(SqliteDb db, int hold_frames, Log& log);
  void Run();
  void CheckpointOnce();
  int CheckpointHoldingCommits(int& log_frames, int& copied_frames);
  // Starts a wholly copied log again from the top, on this thread.
  void Rewind();
  void Wake();

  SqliteDb db_;
  const int hold_frames_;
  Log& log_;
  std::atomic<bool> requested_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> hold_{false};        // set by the worker
  std::atomic<bool> committing_{false};  // set by the game thread
  std::atomic<int> completed_{0};
  std::atomic<int> held_{0};
  bool warned_ = false;  // worker thread only
  std::binary_semaphore wake_{0};
  std::thread thread_;
};

}  // namespace zv
