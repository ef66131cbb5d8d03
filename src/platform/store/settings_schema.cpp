/*
 * Judges from a database's own header and schema whether the store can use it, and stamps both
 * into a blank one. CheckSettingsFile sorts by application id first; on a match, CheckOurFile goes
 * on to the version, the table's CREATE text and a page check, stopping at the first mismatch.
 * SQLite errors met on the way go through SqliteFailure, where only not-a-database and corrupt
 * codes count as damage. That verdict matters because store.cpp moves a damaged file aside but
 * leaves the other kinds in place.
 */
#include "platform/store/settings_schema.h"

#include <cstring>
#include <fstream>

#include "platform/store/sqlite_handle.h"

namespace zv {

namespace {

SettingsFileCheck Damaged(std::string reason) {
  return {SettingsFileKind::kDamaged, std::move(reason)};
}

SettingsFileCheck Foreign(std::string reason) {
  return {SettingsFileKind::kForeign, std::move(reason)};
}

// The CREATE text of our table as stored in the file, or empty when there is none.
int ReadTableSql(sqlite3* db, std::string& sql) {
  SqliteStatement stmt;
  int rc = PrepareSql(
      db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'zv_settings'", stmt);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt.get());
  sql.clear();
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    if (text != nullptr) sql = reinterpret_cast<const char*>(text);
    return SQLITE_OK;
  }
  // No row is still success, with `sql` left empty; that cannot equal kSettingsTableSql, so a file
  // with our id but no table ends up damaged.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SettingsFileCheck CheckIntegrity(sqlite3* db) {
  SqliteStatement stmt;
  int rc = PrepareSql(db, "PRAGMA quick_check", stmt);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return SqliteFailure(db, rc);
  const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
  // quick_check returns the single row "ok" for a sound file and problem descriptions otherwise,
  // so the first row settles it.
  if (text == nullptr || std::string(reinterpret_cast<const char*>(text)) != "ok") {
    return Damaged("it is damaged");
  }
  return {SettingsFileKind::kOurs, {}};
}

SettingsFileCheck CheckOurFile(sqlite3* db, int64_t version) {
  const std::string versions = "it has settings layout version " + std::to_string(version) +
                               ", this game reads version " +
                               std::to_string(kSettingsSchemaVersion);
  // A newer game's save is sound: a player who went back to an older game keeps it.
  if (version > kSettingsSchemaVersion) return Foreign(versions + " (a newer game wrote it)");
  // Only older or invalid versions get this far: with 1 current, 2 was foreign above and 0 is
  // damaged here.
  if (version != kSettingsSchemaVersion) return Damaged(versions);
  std::string sql;
  int rc = ReadTableSql(db, sql);
  if (rc != SQLITE_OK) return SqliteFailure(db, rc);
  // An exact text match, so even a changed space inside kSettingsTableSql would turn existing
  // files into damaged ones.
  if (sql != kSettingsTableSql) return Damaged("its settings table has another layout");
  return CheckIntegrity(db);
}

}  // namespace

SettingsFileCheck SqliteFailure(sqlite3* db, int rc) {
  // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB) return Damaged("it is not a database");
  if (primary == SQLITE_CORRUPT) return Damaged("it is damaged: " + SqliteErrorText(db, rc));
  return {SettingsFileKind::kUnreadable, "it cannot be read: " + SqliteErrorText(db, rc)};
}

bool MayBeSqliteFile(const std::filesystem::path& file) {
  static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with the terminating NUL
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // missing or unreadable: opening it tells more
  char head[sizeof kHeader] = {};
  in.read(head, sizeof head);
  if (in.gcount() == 0) return true;
  // A shorter file fails on the count alone: 10 bytes read is not 16.
  return in.gcount() == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0;
}

SettingsFileCheck CheckSettingsFile(sqlite3* db) {
  int64_t app_id = 0;
  int64_t version = 0;
  int64_t objects = 0;
  int rc = QueryInt(db, "PRAGMA application_id", app_id);
  if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", version);
  if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (rc != SQLITE_OK) return SqliteFailure(db, rc);
  if (app_id == kSettingsApplicationId) return CheckOurFile(db, version);
  if (app_id == 0 && version == 0 && objects == 0) return {SettingsFileKind::kBlank, {}};
  if (app_id != 0) return Foreign("it belongs to another program");
  return Foreign("it holds tables of another program");
}

int CreateSettingsSchema(sqlite3* db) {
  const std::string sql = std::string("BEGIN IMMEDIATE; ") + kSettingsTableSql +
                          "; PRAGMA application_id = " + std::to_string(kSettingsApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kSettingsSchemaVersion) +
                          "; COMMIT;";
  int rc = ExecSql(db, sql.c_str());
  // sqlite3_exec stops at the first failing statement, which can leave the transaction open on
  // this connection. The caller still gets the original error, not the result of the rollback.
  if (rc != SQLITE_OK) ExecSql(db, "ROLLBACK");
  return rc;
}

}  // namespace zv
