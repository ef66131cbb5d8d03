#include "platform/store/wal_checkpointer.h"

#include "platform/engine/log.h"

namespace zv {

namespace {
// How long the worker may wait for the write lock before a RESTART checkpoint gives up; the
// game thread never waits on it.
constexpr int kWorkerBusyTimeoutMs = 200;
}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& file,
                                                        int restart_frames, Log& log) {
  SqliteDb db;
  int rc = OpenSqlite(file.string(), /*create=*/false, db);
  if (rc != SQLITE_OK) {
    log.Error("store: cannot open the checkpoint connection to " + file.string() + ": " +
              SqliteErrorText(db.get(), rc));
    return nullptr;
  }
  sqlite3_busy_timeout(db.get(), kWorkerBusyTimeoutMs);
  return std::unique_ptr<WalCheckpointer>(
      new WalCheckpointer(std::move(db), restart_frames, log));
}

WalCheckpointer::WalCheckpointer(SqliteDb db, int restart_frames, Log& log)
    : db_(std::move(db)), restart_frames_(restart_frames), log_(log) {
  thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  stopping_.store(true);
  Wake();
  thread_.join();
}

void WalCheckpointer::Request() { Wake(); }

void WalCheckpointer::Wake() {
  // Only the call that raises the flag releases, so the semaphore never exceeds one.
  if (!requested_.exchange(true)) wake_.release();
}

void WalCheckpointer::Run() {
  for (;;) {
    wake_.acquire();
    requested_.store(false);
    if (stopping_.load()) return;
    CheckpointOnce();
  }
}

void WalCheckpointer::CheckpointOnce() {
  int log_frames = 0;
  int copied_frames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames,
                                     &copied_frames);
  if (rc == SQLITE_OK && log_frames >= restart_frames_) {
    rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_RESTART, &log_frames,
                                   &copied_frames);
  }
  // BUSY only means another checkpoint or a commit got there first; the next request retries.
  if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) {
    completed_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (!warned_) {
    warned_ = true;
    log_.Warn("store: background checkpoint of the settings log failed: " +
              SqliteErrorText(db_.get(), rc));
  }
}

}  // namespace zv
