/*
 * Answers reads and writes from SettingsCache and passes its pending changes to SettingsDb when a
 * commit is asked for. saving_, fixed at construction, splits two modes: with a writable database,
 * changes stay pending until a commit succeeds; without one, a commit just drops the pending
 * marks, so they do not pile up. commit_failing_ and problem_ carry a failure from one commit to
 * the next, so that it is logged once and cleared by the next commit that goes through.
 */
#include "platform/store/cached_store.h"

#include "platform/engine/log.h"

namespace zv {

namespace {

// A key stored with another type gives the fallback too. Nothing is converted: an int 3 read as a
// float does not give 3.0.
template <typename T>
T Read(const SettingsCache& cache, std::string_view key, T fallback) {
  const StoreValue* value = cache.Find(key);
  if (value == nullptr) return fallback;
  const T* typed = std::get_if<T>(value);
  return typed != nullptr ? *typed : fallback;
}

}  // namespace

// saving_ has to read the member db_, since the parameter db has been moved from by then; the
// initialisers run in the order the class declares its members.
CachedStore::CachedStore(std::unique_ptr<SettingsDb> db, Log& log, std::string why,
                         std::unique_ptr<InstanceLock> lock)
    : lock_(std::move(lock)),
      db_(std::move(db)),
      log_(log),
      saving_(db_ != nullptr && !db_->read_only()),
      not_saving_(saving_ ? std::string() : std::move(why)),
      problem_(not_saving_) {}

CachedStore::~CachedStore() {
  if (saving_ && !cache_.pending().empty()) {
    log_.Warn("store: closed with settings changes that were never committed; they are lost");
  }
}

// Dereferences db_, so a store in memory only must not call it.
int CachedStore::Load() { return db_->LoadInto(cache_); }

bool CachedStore::HasKey(std::string_view key) const { return cache_.Find(key) != nullptr; }

int32_t CachedStore::GetInt(std::string_view key, int32_t fallback) const {
  return Read<int32_t>(cache_, key, fallback);
}

float CachedStore::GetFloat(std::string_view key, float fallback) const {
  return Read<float>(cache_, key, fallback);
}

std::string CachedStore::GetString(std::string_view key, std::string_view fallback) const {
  const StoreValue* value = cache_.Find(key);
  const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return text != nullptr ? *text : std::string(fallback);
}

void CachedStore::SetInt(std::string_view key, int32_t value) { cache_.Set(key, value); }

void CachedStore::SetFloat(std::string_view key, float value) { cache_.Set(key, value); }

void CachedStore::SetString(std::string_view key, std::string_view value) {
  cache_.Set(key, value);
}

void CachedStore::DeleteAll() { cache_.DeleteAll(); }

std::vector<StoreEntry> CachedStore::Dump() const { return cache_.Dump(); }

// A frame without changes counts as committed and does not touch the database.
bool CachedStore::CommitFrame() { return cache_.pending().empty() || Commit(/*durable=*/false); }

bool CachedStore::CommitDurable() {
  if (!saving_) {
    cache_.MarkCommitted();
    return false;
  }
  if (!cache_.pending().empty() && !Commit(/*durable=*/true)) {
    // A kFailed result has already set commit_failing_ inside Commit, so a new failure gets this
    // message only when the database was busy.
    if (!commit_failing_) {  // busy past the wait: another program holds the file
      problem_ = "progress is not being saved: " + db_->file().string() + " stayed locked";
      log_.Warn("store: " + problem_);
      commit_failing_ = true;
    }
    return false;
  }
  // The commit is on disk in the log already; copying it into the file can wait for later.
  ++commit_count_;  // the checkpoint rewrites the file even when nothing was pending
  // A failed checkpoint is only a warning: the changes are committed by now, so the result stays
  // true.
  if (db_->CheckpointNow() != SQLITE_OK) {
    log_.Warn("store: cannot checkpoint " + db_->file().string() + ": " + db_->last_error());
  }
  return true;
}

bool CachedStore::Commit(bool durable) {
  if (!saving_) {
    cache_.MarkCommitted();  // nowhere to go
    return true;
  }
  switch (db_->Commit(cache_.pending(), durable)) {
    case CommitResult::kCommitted:
      cache_.MarkCommitted();
      ++commit_count_;
      if (commit_failing_) {
        log_.Info("store: settings are being saved again");
        problem_.clear();
      }
      commit_failing_ = false;
      return true;
    case CommitResult::kBusy:  // kept pending: the next frame's transaction carries it
      return false;
    case CommitResult::kFailed:
      if (!commit_failing_) {
        log_.Warn("store: cannot save settings to " + db_->file().string() + ": " +
                  db_->last_error() + "; will retry");
        problem_ = "progress is not being saved: " + db_->last_error();
      }
      commit_failing_ = true;
      return false;
  }
  return false;
}

std::filesystem::path CachedStore::file_path() const {
  return db_ != nullptr ? db_->file() : std::filesystem::path();
}

}  // namespace zv
