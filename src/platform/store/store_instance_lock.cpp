/*
 * Polls for an exclusive flock on an existing file and hands the open descriptor to the returned
 * object. That descriptor carries the lock, so the object's lifetime is the lock's lifetime.
 */
#include "platform/store/store_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace zv {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& file,
                                                    std::chrono::milliseconds wait,
                                                    Outcome& outcome) {
  // Read-only is enough for flock, and never creates the file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    outcome = Outcome::kNoFile;
    return nullptr;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Tried before the deadline is looked at, so a `wait` of zero still makes one attempt.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      outcome = Outcome::kLocked;
      return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // a file system without flock
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      outcome = Outcome::kHeldElsewhere;
      return nullptr;
    }
    // The pause keeps the polling cheap, at the cost of overrunning `wait` by about one pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(fd);
  outcome = Outcome::kNoFile;
  return nullptr;
}

InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace zv
