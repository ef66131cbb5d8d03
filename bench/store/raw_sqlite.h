// Plain SQLite doing what one store frame does: the same table, WAL with normal sync, and one
// transaction of prepared upserts per frame. The baseline of the store benches.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/settings_schema.h"

namespace zv::bench {

class RawSqlite {
 public:
  RawSqlite() = default;
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;
  ~RawSqlite() {
    for (auto* stmt : {begin_, upsert_, commit_}) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  // `autocheckpoint_pages` 0 leaves checkpoints to the caller; SQLite's own default is 1000,
  // run inside the commit that passes it.
  bool Open(const std::filesystem::path& file, int autocheckpoint_pages) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return false;
    const std::string setup = "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = " +
                              std::to_string(autocheckpoint_pages) +
                              "; PRAGMA synchronous = NORMAL; " + kSettingsTableSql + ";";
    return sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO zv_settings(key, type, value) VALUES(?1, 0, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                              "value = excluded.value",
                              -1, &upsert_, nullptr) == SQLITE_OK;
  }

  // One frame's transaction: every key set to `value`.
  void Frame(const std::vector<std::string>& keys, int value) {
    StepReset(begin_);
    for (const auto& key : keys) {
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert_, 2, value);
      StepReset(upsert_);
    }
    StepReset(commit_);
  }

  void TruncateLog() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }

 private:
  static void StepReset(sqlite3_stmt* stmt) {
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

}  // namespace zv::bench
