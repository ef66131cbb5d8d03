#include "platform/store/sqlite_handle.h"

#include <cctype>
#include <cstdio>

namespace zv {

namespace {

// `path` as a "file:" URI; every byte but the unreserved ones and '/' is percent-encoded, so
// no '?' or '#' in a directory name can add a parameter.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char ch : path) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      uri.push_back(static_cast<char>(ch));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      uri += hex;
    }
  }
  return uri + "?" + query;
}

}  // namespace

int OpenSqlite(const std::string& path, bool create, SqliteDb& db) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (create) flags |= SQLITE_OPEN_CREATE;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(raw, 1);
  // Closing must not touch the files: a file we only inspected (someone else's database) keeps
  // its log and index as they were, and our own log is emptied by CommitDurable instead.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  int persist_wal = 1;
  sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persist_wal);
  return SQLITE_OK;
}

int OpenSqliteReadOnly(const std::string& path, bool immutable, SqliteDb& db) {
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  const std::string uri = FileUri(path, immutable ? "mode=ro&immutable=1" : "mode=ro");
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return SQLITE_OK;
}

int ExecSql(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int PrepareSql(sqlite3* db, std::string_view sql, SqliteStatement& stmt) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  stmt.reset(raw);
  return rc;
}

int StepAndReset(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, int64_t& value, int64_t fallback) {
  SqliteStatement stmt;
  int rc = PrepareSql(db, sql, stmt);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    value = sqlite3_column_int64(stmt.get(), 0);
    return SQLITE_OK;
  }
  value = fallback;
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string SqliteErrorText(sqlite3* db, int code) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return std::string(message) + " (code " + std::to_string(code) + ")";
}

}  // namespace zv
