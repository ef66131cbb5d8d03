// The settings file on disk: the game thread's connection, its statements (prepared once, kept
// for the life of the store), and the worker that checkpoints the write-ahead log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/settings_cache.h"
#include "platform/store/settings_schema.h"
#include "platform/store/sqlite_handle.h"
#include "platform/store/wal_checkpointer.h"

namespace zv {

class Log;

enum class CommitResult {
  kCommitted,
  kBusy,   // a checkpoint holds commits back; nothing was written, try again next frame
  kFailed  // nothing was written; see SettingsDb::last_error()
};

class SettingsDb {
 public:
  // The frame count past which the game thread asks the worker for a checkpoint.
  static constexpr int kCheckpointFrames = 256;
  // The frame count past which the worker holds commits back to catch up (see WalCheckpointer).
  static constexpr int kHoldFrames = 1024;

  // How long opening waits for a file another program holds locked.
  static constexpr int kOpenBusyTimeoutMs = 1500;

  struct Opened {
    std::unique_ptr<SettingsDb> db;                   // null when the file is not a usable store
    std::string problem;                              // why, when db is null
    SettingsFileKind kind = SettingsFileKind::kOurs;  // what the file is, when db is null
    bool immutable = false;  // read without locks or the shared index (OpenReadOnly)
  };
  // Opens or creates the store at `file`. Never moves or deletes anything.
  static Opened Open(const std::filesystem::path& file, Log& log);
  // Opens an existing store for reading only (Commit is never to be called on it). Never
  // writes, moves or creates anything beside the file but SQLite's shared-memory index.
  static Opened OpenReadOnly(const std::filesystem::path& file, Log& log);
  ~SettingsDb();
  SettingsDb(const SettingsDb&) = delete;
  SettingsDb& operator=(const SettingsDb&) = delete;

  // Every stored setting into `cache`, as unchanged values. An integer a hand edit put
  // outside the 32-bit range is read clamped, with one warning for that key.
  int LoadInto(SettingsCache& cache);

  // One transaction with exactly `changes`. `durable` syncs the log to disk before returning.
  CommitResult Commit(const PendingChanges& changes, bool durable);
  // Copies the whole log into the file, syncs it and empties the log. May wait for the worker.
  int CheckpointNow();

  const std::filesystem::path& file() const { return file_; }
  bool read_only() const { return checkpointer_ == nullptr; }
  std::string last_error() const;
  const WalCheckpointer* checkpointer() const { return checkpointer_.get(); }
  WalCheckpointer* checkpointer() { return checkpointer_.get(); }

 private:
  SettingsDb(std::filesystem::path file, SqliteDb db, Log& log);
  int Configure();
  int PrepareStatements();
  int WriteChanges(const PendingChanges& changes);
  CommitResult CommitOnce(const PendingChanges& changes);
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int log_frames);

  std::filesystem::path file_;
  SqliteDb db_;
  Log& log_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement upsert_;
  SqliteStatement delete_all_;
  SqliteStatement sync_full_;
  SqliteStatement sync_normal_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::string last_error_;
};

}  // namespace zv
