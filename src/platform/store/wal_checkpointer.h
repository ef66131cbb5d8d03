// Copies the write-ahead log back into the settings file on a worker thread, so the game
// thread's frame commits never wait for a checkpoint.
//
// Policy: the game thread asks for a checkpoint once the log passes a number of frames; the
// worker runs a PASSIVE checkpoint, which never takes the write lock. A fully copied log is
// rewound by the next frame commit, which keeps the file bounded. When commits come so fast
// that passive checkpoints never catch up and the log passes `restart_frames`, the worker
// runs a RESTART checkpoint: while it holds the write lock a frame commit finds the database
// busy and is carried, whole, into the next frame's transaction instead of waiting.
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
  static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& file,
                                                int restart_frames, Log& log);
  ~WalCheckpointer();  // finishes a running checkpoint, then joins
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Game thread. Never blocks; requests made while one is pending merge into it.
  void Request();

  // Checkpoints finished so far (any mode), for tests and benchmarks.
  int completed() const { return completed_.load(std::memory_order_relaxed); }

 private:
  WalCheckpointer(SqliteDb db, int restart_frames, Log& log);
  void Run();
  void CheckpointOnce();
  void Wake();

  SqliteDb db_;
  const int restart_frames_;
  Log& log_;
  std::atomic<bool> requested_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<int> completed_{0};
  bool warned_ = false;  // worker thread only
  std::binary_semaphore wake_{0};
  std::thread thread_;
};

}  // namespace zv
