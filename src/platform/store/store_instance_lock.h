// Keeps two copies of the game from writing one saved game: an advisory lock (flock) on the
// settings file, held for as long as the store lives. SQLite's own locks are record locks
// (fcntl), which flock does not touch; but closing any descriptor of the file drops a
// process's record locks, so the lock is released only after SQLite has closed the file.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

namespace zv {

class InstanceLock {
 public:
  enum class Outcome {
    kLocked,
    kHeldElsewhere,  // another process kept it locked for the whole wait
    kNoFile          // the file cannot be opened (missing, or no permission): nothing to lock
  };

  // Locks the existing `file`, waiting up to `wait` for a copy that holds it.
  static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& file,
                                               std::chrono::milliseconds wait, Outcome& outcome);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zv
