// The layout of the settings file and how a file on disk is recognised as ours.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace zv {

// Written to the file header so our own file is told apart from any other SQLite database.
inline constexpr int32_t kSettingsApplicationId = 0x5A565354;  // "ZVST"
inline constexpr int32_t kSettingsSchemaVersion = 1;

// `type` holds the index of the value's alternative in StoreValue: 0 int, 1 float, 2 string.
// STRICT keeps SQLite from converting values (a string "12" stays a string).
inline constexpr const char kSettingsTableSql[] =
    "CREATE TABLE zv_settings(key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), value ANY NOT NULL) STRICT, WITHOUT ROWID";

enum class SettingsFileKind {
  kOurs,       // our table at our version: use it
  kBlank,      // a database with nothing in it (new or empty file): set it up
  kDamaged,    // not a database, corrupt, or our own layout broken: nothing in it can be used
  kForeign,    // a sound database the game must not touch: another program's, a newer layout
  kUnreadable  // cannot be read now (locked, busy, I/O, permission): the file may be fine
};

struct SettingsFileCheck {
  SettingsFileKind kind = SettingsFileKind::kUnreadable;
  std::string reason;  // why the file cannot be used, for the log
};

// Damage is what SQLite itself says of the bytes; every other failure leaves the file alone.
SettingsFileCheck SqliteFailure(sqlite3* db, int rc);

// Whether `file` is missing, empty, or starts with the SQLite header. Read before SQLite opens
// a file, since SQLite may rewrite the -shm index of any file it opens.
bool MayBeSqliteFile(const std::filesystem::path& file);

// Reads the header and schema of an open connection. Never writes.
SettingsFileCheck CheckSettingsFile(sqlite3* db);

// Creates the table and stamps the header in one transaction, so a crash leaves a blank file.
int CreateSettingsSchema(sqlite3* db);

}  // namespace zv
