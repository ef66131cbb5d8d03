// Owning handles for SQLite connections and statements, and the few calls the store repeats.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace zv {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;

struct SqliteFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Opens `path` read-write without creating it unless `create`; each connection is used by one
// thread only, so SQLite's per-connection mutex is skipped. Closing the connection neither
// checkpoints nor removes the -wal/-shm files. On failure `db` may still hold a handle that
// carries the error message.
int OpenSqlite(const std::string& path, bool create, SqliteDb& db);

// Opens `path` for reading only; never creates, writes or checkpoints it. `immutable` also
// skips locking and the shared-memory index, for a file in a place where neither can be
// made (a read-only directory, a full disk), which therefore has no writer either.
int OpenSqliteReadOnly(const std::string& path, bool immutable, SqliteDb& db);

// Runs SQL that returns no rows the caller needs.
int ExecSql(sqlite3* db, const char* sql);

// Prepares a statement meant to live as long as its connection.
int PrepareSql(sqlite3* db, std::string_view sql, SqliteStatement& stmt);

// Steps a statement that returns no rows, then resets it for the next use.
int StepAndReset(sqlite3_stmt* stmt);

// Runs a query whose first row's first column is an integer; `fallback` when it has no row.
int QueryInt(sqlite3* db, const char* sql, int64_t& value, int64_t fallback = 0);

// "<message> (code N)" for the last failure on `db`, or the generic text for `code`.
std::string SqliteErrorText(sqlite3* db, int code);

}  // namespace zv
