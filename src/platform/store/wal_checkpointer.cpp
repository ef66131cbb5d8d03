#include "platform/store/wal_checkpointer.h"

#include "platform/engine/log.h"
#include "platform/store/settings_schema.h"

namespace zv {

namespace {
// The worker's connection never writes, so its busy handler only matters when a quit or scene
// load checkpoints at the same moment; the game thread never waits on it.
constexpr int kWorkerBusyTimeoutMs = 200;

int Passive(sqlite3* db, int& log_frames, int& copied_frames) {
  return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames,
                                   &copied_frames);
}
}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& file,
                                                        int hold_frames, Log& log) {
  SqliteDb db;
  int rc = OpenSqlite(file.string(), /*create=*/false, db);
  // A connection learns the file is in WAL mode only by reading it; until then a checkpoint
  // call succeeds without doing anything.
  if (rc == SQLITE_OK) rc = ExecSql(db.get(), "PRAGMA journal_mode = WAL");
  if (rc != SQLITE_OK) {
    log.Error("store: cannot open the checkpoint connection to " + file.string() + ": " +
              SqliteErrorText(db.get(), rc));
    return nullptr;
  }
  sqlite3_busy_timeout(db.get(), kWorkerBusyTimeoutMs);
  return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(std::move(db), hold_frames, log));
}

WalCheckpointer::WalCheckpointer(SqliteDb db, int hold_frames, Log& log)
    : db_(std::move(db)), hold_frames_(hold_frames), log_(log) {
#ifndef __EMSCRIPTEN__  // the browser build has no threads: Request checkpoints at once
  thread_ = std::thread([this] { Run(); });
#endif
}

WalCheckpointer::~WalCheckpointer() {
  stopping_.store(true);
  if (!thread_.joinable()) return;
  Wake();
  thread_.join();
}

void WalCheckpointer::Request() {
#ifdef __EMSCRIPTEN__
  // On the game thread, between commits, with no other reader: a passive checkpoint copies
  // the whole log (there is no commit to hold back, and none to wait for).
  int log_frames = 0;
  int copied_frames = 0;
  const int rc = Passive(db_.get(), log_frames, copied_frames);
  if (rc == SQLITE_OK) completed_.fetch_add(1, std::memory_order_relaxed);
  if (rc != SQLITE_OK && !warned_) {
    warned_ = true;
    log_.Warn("store: checkpoint of the settings log failed: " + SqliteErrorText(db_.get(), rc));
  }
#else
  Wake();
#endif
}

void WalCheckpointer::Wake() {
  // Only the call that raises the flag releases, so the semaphore never exceeds one.
  if (!requested_.exchange(true)) wake_.release();
}

bool WalCheckpointer::BeginCommit() {
  // Paired with CheckpointHoldingCommits: either this sees the hold or the worker sees the
  // commit (both flags are sequentially consistent).
  committing_.store(true);
  if (!hold_.load()) return true;
  committing_.store(false);
  return false;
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
  int rc = Passive(db_.get(), log_frames, copied_frames);
  if (rc == SQLITE_OK && log_frames >= hold_frames_) {  // no rewind for that long: outrun
    rc = CheckpointHoldingCommits(log_frames, copied_frames);
  }
  if (rc == SQLITE_OK && log_frames > 0 && copied_frames == log_frames) Rewind();
  // BUSY only means a quit or scene load checkpoints right now; the next request retries.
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

int WalCheckpointer::CheckpointHoldingCommits(int& log_frames, int& copied_frames) {
  hold_.store(true);
  while (committing_.load()) std::this_thread::yield();  // one commit at most: tens of µs
  int rc = Passive(db_.get(), log_frames, copied_frames);
  hold_.store(false);
  held_.fetch_add(1, std::memory_order_relaxed);
  return rc;
}

void WalCheckpointer::Rewind() {
  // The first write into a copied log starts it again from the top and syncs its header to
  // the disk: milliseconds on a busy disk, which a frame commit must not spend. Writing the
  // file's own mark again (the same value) is that first write, made here. A frame commit
  // that comes meanwhile finds the log busy and carries its changes into the next frame; a
  // rewind that finds it busy is left to the next commit, as without it.
  static const std::string kRewrite =
      "PRAGMA application_id = " + std::to_string(kSettingsApplicationId);
  sqlite3_busy_timeout(db_.get(), 0);
  const int rc = ExecSql(db_.get(), kRewrite.c_str());
  sqlite3_busy_timeout(db_.get(), kWorkerBusyTimeoutMs);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !warned_) {
    warned_ = true;
    log_.Warn("store: rewinding the settings log failed: " + SqliteErrorText(db_.get(), rc));
  }
}

}  // namespace zv
