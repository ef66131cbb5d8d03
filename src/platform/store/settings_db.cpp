/*
 * Keeps the settings in one SQLite table, using a write-ahead log: rows are loaded into a
 * SettingsCache, and its pending changes are written back in one transaction per commit. Open
 * checks the file before changing it, then configures the connection, prepares the statements,
 * starts the checkpoint worker and installs the log hook, in that order. BeginCommit and EndCommit
 * on the worker bracket each commit. Frame commits give up at once when something is in the way,
 * while durable commits and CheckpointNow wait. The hook asks the worker for a checkpoint once the
 * log has grown long enough.
 */
#include "platform/store/settings_db.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "platform/engine/log.h"
#include "platform/store/settings_schema.h"

namespace zv {

namespace {

// A rewound log keeps its file size: cutting the file back inside a frame commit costs
// milliseconds on some disks. The file stays bounded by the checkpoint policy and is emptied
// by CommitDurable, where a wait is allowed.
constexpr const char kJournalSizeLimitSql[] = "PRAGMA journal_size_limit = -1";
// A quit or scene load may wait this long for the worker to finish its checkpoint.
constexpr int kDurableBusyTimeoutMs = 2000;

// Type and value are replaced together, so a key that changes type never keeps its old code. The
// parameter numbers are those that WriteChanges and BindValue bind.
constexpr const char kUpsertSql[] =
    "INSERT INTO zv_settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Text is bound without a copy, so the string must stay unchanged until the statement has run;
// WriteChanges steps it straight after binding.
int BindValue(sqlite3_stmt* stmt, const StoreValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int(stmt, 3, *i);
  if (const auto* f = std::get_if<float>(&value)) {
    // SQLite turns a NaN REAL into NULL, so a NaN keeps its exact bits in a 4-byte blob.
    if (std::isnan(*f)) return sqlite3_bind_blob(stmt, 3, f, sizeof *f, SQLITE_TRANSIENT);
    return sqlite3_bind_double(stmt, 3, static_cast<double>(*f));  // exact for every float
  }
  const auto& text = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The reverse of BindValue: a blob of exactly four bytes is a NaN's bits, and anything else is
// read as a double, with SQLite converting other column types.
float ReadFloat(sqlite3_stmt* stmt) {
  float f = 0.0f;
  if (sqlite3_column_type(stmt, 2) == SQLITE_BLOB && sqlite3_column_bytes(stmt, 2) == sizeof f) {
    std::memcpy(&f, sqlite3_column_blob(stmt, 2), sizeof f);
    return f;
  }
  // A hand-edited 1e300 is an infinity to a float (a plain conversion would be undefined).
  const double d = sqlite3_column_double(stmt, 2);
  constexpr double kMax = std::numeric_limits<float>::max();
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// False when the stored integer had to be clamped into the 32-bit range.
bool ReadInt(sqlite3_stmt* stmt, int32_t& value) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Reading 64 bits first lets an oversized number be noticed: 3000000000 becomes 2147483647 and
  // the result is false.
  const int64_t i = sqlite3_column_int64(stmt, 2);
  value = static_cast<int32_t>(std::clamp(i, kMin, kMax));
  return i >= kMin && i <= kMax;
}

// The codes 0, 1 and 2 must match the order of the alternatives in StoreValue, because
// WriteChanges stores value.index(). An unknown code returns false, and LoadInto then skips the
// row. clamped is written only for integers, so the caller sets it beforehand.
bool ReadValue(sqlite3_stmt* stmt, StoreValue& value, bool& clamped) {
  switch (sqlite3_column_int(stmt, 1)) {
    case 0: {
      int32_t i = 0;
      clamped = !ReadInt(stmt, i);
      value = i;
      return true;
    }
    case 1:
      value = ReadFloat(stmt);
      return true;
    case 2: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      // The text is fetched before its length, because fetching may convert the value and change
      // its byte count. Passing the length keeps any zero bytes inside the string.
      value = std::string(text != nullptr ? text : "", sqlite3_column_bytes(stmt, 2));
      return true;
    }
    default:
      return false;
  }
}

std::string ReadKey(sqlite3_stmt* stmt) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  return std::string(text != nullptr ? text : "", sqlite3_column_bytes(stmt, 0));
}

// Extended result codes keep the basic code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
// & 0xff is 5, which is SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

SettingsDb::Opened Refused(const SettingsFileCheck& check) {
  return {nullptr, check.reason, check.kind};
}

SettingsDb::Opened Refused(sqlite3* db, int rc, const char* step) {
  SettingsFileCheck check = SqliteFailure(db, rc);
  check.reason = std::string(step) + ": " + check.reason;
  return Refused(check);
}

// SQLite names the log after the database with "-wal" added. A log that is missing or cannot be
// examined sets ec and counts as empty.
bool LogHasFrames(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.string() + "-wal", ec);
  return !ec && size > 0;
}

}  // namespace

SettingsDb::Opened SettingsDb::Open(const std::filesystem::path& file, Log& log) {
  if (!MayBeSqliteFile(file)) return Refused({SettingsFileKind::kDamaged, "it is not a database"});
  SqliteDb db;
  int rc = OpenSqlite(file.string(), /*create=*/true, db);
  if (rc != SQLITE_OK) return Refused(db.get(), rc, "it cannot be opened");
  // SQLite can fall back to a read-only connection when the file does not allow writing, and still
  // report success.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    return Refused({SettingsFileKind::kUnreadable, "it cannot be written"});
  }
  sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
  SettingsFileCheck check = CheckSettingsFile(db.get());
  // This has to come before Configure, which switches the file to WAL mode: a file that belongs to
  // something else is left alone.
  if (check.kind != SettingsFileKind::kOurs && check.kind != SettingsFileKind::kBlank) {
    return Refused(check);
  }

  std::unique_ptr<SettingsDb> store(new SettingsDb(file, std::move(db), log));
  rc = store->Configure();
  if (rc == SQLITE_OK && check.kind == SettingsFileKind::kBlank) {
    rc = CreateSettingsSchema(store->db_.get());
  }
  // Preparing needs the table to exist, so a blank file gets its schema first.
  if (rc == SQLITE_OK) rc = store->PrepareStatements();
  if (rc != SQLITE_OK) return Refused(store->db_.get(), rc, "it cannot be set up");
  // From here on a lock held elsewhere is reported at once, so a frame's commit does not stall on
  // it.
  sqlite3_busy_timeout(store->db_.get(), 0);

  store->checkpointer_ = WalCheckpointer::Start(file, kHoldFrames, log);
  if (store->checkpointer_ == nullptr) {
    return Refused({SettingsFileKind::kUnreadable, "a second connection cannot open it"});
  }
  // The hook goes in last because OnWalCommit dereferences checkpointer_. It is given the address
  // of the heap object, which stays the same when the unique_ptr is moved out to the caller.
  sqlite3_wal_hook(store->db_.get(), &SettingsDb::OnWalCommit, store.get());
  return {std::move(store), {}};
}

// Serves loading only: no statements are prepared and no worker is started, and Commit needs both.
// CachedStore keeps away from Commit by leaving saving_ false for a read-only database.
SettingsDb::Opened SettingsDb::OpenReadOnly(const std::filesystem::path& file, Log& log) {
  if (!MayBeSqliteFile(file)) return Refused({SettingsFileKind::kDamaged, "it is not a database"});
  SqliteDb db;
  int rc = OpenSqliteReadOnly(file.string(), /*immutable=*/false, db);
  SettingsFileCheck check;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    check = CheckSettingsFile(db.get());
  } else {
    check = SqliteFailure(db.get(), rc);
  }
  // Without a log to read, a file whose index cannot be made here is read as it lies.
  const bool immutable = check.kind == SettingsFileKind::kUnreadable && !LogHasFrames(file);
  // An immutable connection ignores the log, so opening this way with frames still in it would
  // miss the newest commits.
  if (immutable) {
    db.reset();
    rc = OpenSqliteReadOnly(file.string(), /*immutable=*/true, db);
    check = rc == SQLITE_OK ? CheckSettingsFile(db.get()) : SqliteFailure(db.get(), rc);
  }
  if (check.kind != SettingsFileKind::kOurs && check.kind != SettingsFileKind::kBlank) {
    return Refused(check);
  }
  sqlite3_busy_timeout(db.get(), 0);
  return {std::unique_ptr<SettingsDb>(new SettingsDb(file, std::move(db), log)),
          {},
          SettingsFileKind::kOurs,
          immutable};
}

SettingsDb::SettingsDb(std::filesystem::path file, SqliteDb db, Log& log)
    : file_(std::move(file)), db_(std::move(db)), log_(log) {}

SettingsDb::~SettingsDb() {
  // Statements and the worker go first; closing the last connection then checkpoints the log.
  checkpointer_.reset();
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  delete_all_.reset();
  sync_full_.reset();
  sync_normal_.reset();
}

int SettingsDb::Configure() {
  int rc = ExecSql(db_.get(), "PRAGMA journal_mode = WAL");
  if (rc != SQLITE_OK) return rc;
  // Must come before the WAL hook is installed: setting it replaces any hook.
  rc = ExecSql(db_.get(), "PRAGMA wal_autocheckpoint = 0");
  if (rc == SQLITE_OK) rc = ExecSql(db_.get(), "PRAGMA synchronous = NORMAL");
  if (rc == SQLITE_OK) rc = ExecSql(db_.get(), kJournalSizeLimitSql);
  int64_t wal = 0;
  if (rc == SQLITE_OK)
    rc = QueryInt(db_.get(), "SELECT journal_mode = 'wal' FROM pragma_journal_mode", wal);
  // SQLite can leave the journal mode as it was without reporting an error, so the mode is read
  // back and anything but WAL becomes a failure.
  if (rc == SQLITE_OK && wal != 1) rc = SQLITE_CANTOPEN;
  return rc;
}

// BEGIN IMMEDIATE takes the write lock up front, so a rival writer shows up at the start of a
// commit and not halfway through its rows.
int SettingsDb::PrepareStatements() {
  sqlite3* db = db_.get();
  int rc = PrepareSql(db, "BEGIN IMMEDIATE", begin_);
  if (rc == SQLITE_OK) rc = PrepareSql(db, "COMMIT", commit_);
  if (rc == SQLITE_OK) rc = PrepareSql(db, "ROLLBACK", rollback_);
  if (rc == SQLITE_OK) rc = PrepareSql(db, kUpsertSql, upsert_);
  if (rc == SQLITE_OK) rc = PrepareSql(db, "DELETE FROM zv_settings", delete_all_);
  if (rc == SQLITE_OK) rc = PrepareSql(db, "PRAGMA synchronous = FULL", sync_full_);
  if (rc == SQLITE_OK) rc = PrepareSql(db, "PRAGMA synchronous = NORMAL", sync_normal_);
  return rc;
}

int SettingsDb::LoadInto(SettingsCache& cache) {
  SqliteStatement select;
  int rc = PrepareSql(db_.get(), "SELECT key, type, value FROM zv_settings", select);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    StoreValue value;
    bool clamped = false;
    // A skipped row stays in the file until its key is set again or everything is deleted.
    if (!ReadValue(select.get(), value, clamped)) continue;
    std::string key = ReadKey(select.get());
    if (clamped) {
      log_.Warn("store: " + Printable(key) + " holds " +
                std::to_string(sqlite3_column_int64(select.get(), 2)) +
                ", outside the 32-bit range; read as " + std::to_string(std::get<int32_t>(value)));
    }
    cache.Load(std::move(key), std::move(value));
  }
  // Stepping ends with SQLITE_DONE on success. On an error the rows read so far remain in the
  // cache.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every path that gets true from BeginCommit must reach EndCommit. The durable path also raises
// the busy timeout for locks held by other connections, and puts it back to 0 for the frames that
// follow.
CommitResult SettingsDb::Commit(const PendingChanges& changes, bool durable) {
  if (!durable) {
    if (!checkpointer_->BeginCommit()) return CommitResult::kBusy;
    CommitResult result = CommitOnce(changes);
    checkpointer_->EndCommit();
    return result;
  }
  // Quit and scene load may wait for a running checkpoint; a frame never does.
  while (!checkpointer_->BeginCommit()) std::this_thread::yield();
  sqlite3_busy_timeout(db_.get(), kDurableBusyTimeoutMs);
  StepAndReset(sync_full_.get());
  CommitResult result = CommitOnce(changes);
  StepAndReset(sync_normal_.get());
  sqlite3_busy_timeout(db_.get(), 0);
  checkpointer_->EndCommit();
  return result;
}

CommitResult SettingsDb::CommitOnce(const PendingChanges& changes) {
  int rc = StepAndReset(begin_.get());
  // No transaction has begun, so there is nothing to roll back, and last_error_ is left as it was.
  if (IsBusy(rc)) return CommitResult::kBusy;
  if (rc == SQLITE_OK) rc = WriteChanges(changes);
  if (rc == SQLITE_OK) rc = StepAndReset(commit_.get());
  if (rc == SQLITE_OK) return CommitResult::kCommitted;
  // The text is taken before the rollback, which would replace the connection's error state.
  last_error_ = SqliteErrorText(db_.get(), rc);
  // SQLite rolls back by itself after some errors, such as a full disk; autocommit is then on
  // again and a second ROLLBACK would fail.
  if (!sqlite3_get_autocommit(db_.get())) StepAndReset(rollback_.get());
  return CommitResult::kFailed;
}

int SettingsDb::WriteChanges(const PendingChanges& changes) {
  // The delete runs first, so keys set after a DeleteAll survive it: delete all, then set one key,
  // and the table ends with that one row.
  int rc = changes.delete_all ? StepAndReset(delete_all_.get()) : SQLITE_OK;
  sqlite3_stmt* upsert = upsert_.get();
  for (const auto* write : changes.writes) {
    if (rc != SQLITE_OK) break;
    const std::string& key = write->first;
    const StoreValue& value = write->second.value;
    rc = sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) rc = BindValue(upsert, value);
    if (rc == SQLITE_OK) rc = StepAndReset(upsert);
  }
  sqlite3_clear_bindings(upsert);  // no pointer into the cache outlives the transaction
  return rc;
}

int SettingsDb::CheckpointNow() {
  sqlite3_busy_timeout(db_.get(), kDurableBusyTimeoutMs);
  // The busy handler covers readers and writers, but not a checkpoint the worker is running:
  // that one answers BUSY at once, so wait for it here.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kDurableBusyTimeoutMs);
  int rc = SQLITE_BUSY;
  // rc starts as BUSY so that at least one attempt is made. The deadline decides only whether
  // another attempt starts; a call begun just before it can still wait out its own busy timeout.
  while (IsBusy(rc) && std::chrono::steady_clock::now() < deadline) {
    rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (IsBusy(rc)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (rc != SQLITE_OK) last_error_ = SqliteErrorText(db_.get(), rc);
  sqlite3_busy_timeout(db_.get(), 0);
  return rc;
}

// Once a commit or checkpoint has failed, its text is kept and returned here; before that the
// connection's current error is used.
std::string SettingsDb::last_error() const {
  return last_error_.empty() ? SqliteErrorText(db_.get(), sqlite3_errcode(db_.get())) : last_error_;
}

// SQLite calls this on the committing thread, inside the step that commits, so it only leaves a
// request with the worker. Returning anything but SQLITE_OK would make that step report an error.
int SettingsDb::OnWalCommit(void* self, sqlite3*, const char*, int log_frames) {
  if (log_frames >= kCheckpointFrames) {
    static_cast<SettingsDb*>(self)->checkpointer_->Request();
  }
  return SQLITE_OK;
}

}  // namespace zv
