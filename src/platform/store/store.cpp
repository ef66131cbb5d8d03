#include "platform/store/store.h"

#include <cstdlib>
#include <exception>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/store/cached_store.h"
#include "platform/store/store_file_recovery.h"
#include "platform/store/store_instance_lock.h"

namespace zv {

namespace {

constexpr const char kFileName[] = "settings.db";
constexpr std::chrono::milliseconds kOtherCopyWait{1500};

constexpr const char kReadOnlyNotice[] =
    "progress will not be saved this session: the saved game is open read-only, so you keep "
    "your progress until you quit";
constexpr const char kNoSaveNotice[] =
    "progress will not be saved this session: the saved game cannot be read, so the game "
    "starts afresh";

bool PrepareDataDir(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  error = ec ? ec.message() : std::string();
  return !ec && CanCreateFilesIn(dir, error);
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The file and its log and index, and which of them were there before this run touched them:
// an open that did not go through removes the empty ones it made (a full disk must not leave
// a 0-byte save). With `index_too`, for a run holding the instance lock, an index it made is
// removed whatever its size: nobody else uses it, and it would travel with a damaged file.
struct FileSet {
  explicit FileSet(const std::filesystem::path& file)
      : paths{file, file.string() + "-wal", file.string() + "-shm"} {
    for (int i = 0; i < 3; ++i) existed[i] = Exists(paths[i]);
  }
  void RemoveWhatWasMade(bool index_too) const {
    for (int i = 0; i < 3; ++i) {
      std::error_code ec;
      if (existed[i] || !std::filesystem::is_regular_file(paths[i], ec)) continue;
      const auto size = std::filesystem::file_size(paths[i], ec);
      if (!ec && (size == 0 || (index_too && i == 2))) std::filesystem::remove(paths[i], ec);
    }
  }
  std::filesystem::path paths[3];
  bool existed[3] = {};
};

// Why the file is not written, read-only or not read at all, as one log line and notice.
std::unique_ptr<Store> NotSaving(std::unique_ptr<SettingsDb> db, const std::string& why, Log& log) {
  const std::string notice = std::string(db ? kReadOnlyNotice : kNoSaveNotice) + " (" + why + ")";
  log.Error("store: " + notice);
  if (db == nullptr) return Store::OpenInMemory(log, notice);
  auto store = std::make_unique<CachedStore>(std::move(db), log, notice);
  const int rc = store->Load();
  if (rc == SQLITE_OK) return store;
  log.Error("store: cannot read the settings: " + SqliteErrorText(nullptr, rc));
  return Store::OpenInMemory(log, std::string(kNoSaveNotice) + " (" + why + ")");
}

// The file could not be opened for writing (`why`, after `problem`): read it if possible,
// leaving it as it is.
std::unique_ptr<Store> ReadOnly(const std::filesystem::path& file, const std::string& why,
                                const std::string& problem, Log& log) {
  if (!Exists(file)) return NotSaving(nullptr, why, log);
  FileSet files(file);
  SettingsDb::Opened opened = SettingsDb::OpenReadOnly(file, log);
  // An index made by an attempt that failed serves no connection.
  files.RemoveWhatWasMade(/*index_too=*/opened.db == nullptr || opened.immutable);
  if (opened.db == nullptr) {
    const bool same = opened.problem == problem;
    return NotSaving(nullptr, same ? why : why + "; " + opened.problem, log);
  }
  return NotSaving(std::move(opened.db), why, log);
}

std::unique_ptr<Store> Saving(std::unique_ptr<SettingsDb> db, std::unique_ptr<InstanceLock> lock,
                              Log& log) {
  const std::filesystem::path file = db->file();
  if (lock == nullptr) {  // a file this run created: lock it now it exists
    InstanceLock::Outcome outcome;
    lock = InstanceLock::Acquire(file, std::chrono::milliseconds(0), outcome);
  }
  auto store = std::make_unique<CachedStore>(std::move(db), log, std::string(), std::move(lock));
  const int rc = store->Load();
  if (rc == SQLITE_OK) return store;
  const std::string why = "reading " + file.string() + " failed: " + SqliteErrorText(nullptr, rc);
  store.reset();
  return NotSaving(nullptr, why, log);
}

// Moves a damaged file aside and starts a fresh one in its place.
std::unique_ptr<Store> ReplaceDamaged(const std::filesystem::path& file, const std::string& problem,
                                      Log& log) {
  std::string error;
  std::optional<std::filesystem::path> kept = MoveAside(file, error);
  if (!kept) {
    return NotSaving(
        nullptr,
        file.string() + " is damaged (" + problem + ") and cannot be moved aside: " + error, log);
  }
  FileSet files(file);
  SettingsDb::Opened fresh = SettingsDb::Open(file, log);
  if (fresh.db == nullptr) {
    files.RemoveWhatWasMade(/*index_too=*/true);
    return NotSaving(nullptr, "cannot create a fresh " + file.string() + ": " + fresh.problem, log);
  }
  log.Warn("store: " + file.string() + " could not be used (" + problem + "); kept it as " +
           kept->string() + " and started with fresh settings");
  return Saving(std::move(fresh.db), nullptr, log);
}

std::unique_ptr<Store> OpenFile(const std::filesystem::path& data_dir, Log& log) {
  const std::filesystem::path file = data_dir / kFileName;
  std::string error;
  if (!PrepareDataDir(data_dir, error)) {
    return ReadOnly(file, "cannot write to the data directory " + data_dir.string() + ": " + error,
                    error, log);
  }
  InstanceLock::Outcome outcome = InstanceLock::Outcome::kNoFile;
  std::unique_ptr<InstanceLock> lock;
  if (Exists(file)) lock = InstanceLock::Acquire(file, kOtherCopyWait, outcome);
  if (outcome == InstanceLock::Outcome::kHeldElsewhere) {
    return ReadOnly(file, "another copy of the game is using " + file.string(), {}, log);
  }
  FileSet files(file);
  SettingsDb::Opened opened = SettingsDb::Open(file, log);
  if (opened.db != nullptr) return Saving(std::move(opened.db), std::move(lock), log);
  files.RemoveWhatWasMade(/*index_too=*/lock != nullptr);
  lock.reset();  // no connection of ours is open: closing cannot drop SQLite's locks
  if (opened.kind == SettingsFileKind::kDamaged) return ReplaceDamaged(file, opened.problem, log);
  return ReadOnly(file, file.string() + " cannot be used for saving: " + opened.problem,
                  opened.problem, log);
}

}  // namespace

std::unique_ptr<Store> Store::OpenInMemory(Log& log, std::string why) {
  return std::make_unique<CachedStore>(nullptr, log, std::move(why));
}

std::unique_ptr<Store> Store::Open(const std::filesystem::path& data_dir, Log& log) {
  try {
    return OpenFile(data_dir, log);
  } catch (const std::exception& e) {
    return NotSaving(nullptr, "cannot open the settings in " + data_dir.string() + ": " + e.what(),
                     log);
  }
}

std::filesystem::path DefaultDataDir() {
#ifdef __EMSCRIPTEN__
  return "/save";  // the browser's persistent storage, mounted by the page's loader
#endif
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0') return std::filesystem::path(xdg) / "zorvane";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "") / ".local" / "share" / "zorvane";
}

}  // namespace zv
