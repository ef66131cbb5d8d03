#include "platform/store/store.h"

#include <cstdlib>
#include <exception>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/store/cached_store.h"
#include "platform/store/store_file_recovery.h"

namespace zv {

namespace {

constexpr const char kFileName[] = "settings.db";

bool PrepareDataDir(const std::filesystem::path& dir, Log& log) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string error = ec ? ec.message() : std::string();
  if (!ec && CanCreateFilesIn(dir, error)) return true;
  log.Error("store: cannot write to the data directory " + dir.string() + ": " + error);
  return false;
}

// Opens the file, or moves an unusable one aside (logging where it went) and starts afresh.
std::unique_ptr<SettingsDb> OpenOrReplace(const std::filesystem::path& file, Log& log) {
  SettingsDb::Opened opened = SettingsDb::Open(file, log);
  if (opened.db != nullptr) return std::move(opened.db);
  std::string error;
  std::optional<std::filesystem::path> kept = MoveAside(file, error);
  if (!kept) {
    log.Error("store: " + file.string() + " cannot be used (" + opened.problem +
              ") nor moved aside: " + error);
    return nullptr;
  }
  log.Warn("store: " + file.string() + " could not be used (" + opened.problem + "); kept it as " +
           kept->string() + " and started with fresh settings");
  SettingsDb::Opened fresh = SettingsDb::Open(file, log);
  if (fresh.db == nullptr) {
    log.Error("store: cannot create a fresh " + file.string() + ": " + fresh.problem);
  }
  return std::move(fresh.db);
}

std::unique_ptr<Store> OpenFile(const std::filesystem::path& data_dir, Log& log) {
  if (!PrepareDataDir(data_dir, log)) return nullptr;
  std::unique_ptr<SettingsDb> db = OpenOrReplace(data_dir / kFileName, log);
  if (db == nullptr) return nullptr;
  auto store = std::make_unique<CachedStore>(std::move(db), log);
  if (!store->Load()) return nullptr;
  return store;
}

}  // namespace

std::unique_ptr<Store> Store::OpenInMemory(Log& log) {
  return std::make_unique<CachedStore>(nullptr, log);
}

std::unique_ptr<Store> Store::Open(const std::filesystem::path& data_dir, Log& log) {
  try {
    return OpenFile(data_dir, log);
  } catch (const std::exception& e) {
    log.Error("store: cannot open the settings in " + data_dir.string() + ": " + e.what());
    return nullptr;
  }
}

std::filesystem::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0') return std::filesystem::path(xdg) / "zorvane";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "") / ".local" / "share" / "zorvane";
}

}  // namespace zv
