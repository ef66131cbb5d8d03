// Stored settings: the game's typed key-value store (32-bit int, 32-bit float, string) with
// game-prefs semantics, kept in SQLite. Reads and writes hit memory at once; the writes of a
// frame reach the database in one transaction when the engine calls CommitFrame at the end
// of that frame. Checkpointing of the write-ahead log never runs on the game thread's commit.
// Game thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zv {

class Log;

using StoreValue = std::variant<int32_t, float, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
};

class Store {
 public:
  // A store that lives in memory only (tests, or a data directory that cannot be written).
  static std::unique_ptr<Store> OpenInMemory(Log& log);
  // Opens or creates the store file in `data_dir` (created if missing). A file that is not a
  // usable store is renamed aside with a timestamp and a fresh store is made; one clear line
  // is logged. Returns null only when the directory cannot be written (logged as an error).
  static std::unique_ptr<Store> Open(const std::filesystem::path& data_dir, Log& log);

  virtual ~Store() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // A key that is absent or holds another type reads as the default.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  // A write replaces whatever the key held, type included.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteAll() = 0;
  // Every key and value, ordered by key.
  virtual std::vector<StoreEntry> Dump() const = 0;

  // End of a frame: writes of the frame in one transaction, normal sync. No-op when clean.
  // A frame never waits: while the log is held for a checkpoint this returns false and the
  // writes ride with the next frame's transaction. True means nothing is left pending.
  virtual bool CommitFrame() = 0;
  // Quit and scene load: commits pending writes with a full sync and checkpoints the log.
  virtual void CommitDurable() = 0;

  // The file backing the store; empty for an in-memory store.
  virtual std::filesystem::path file_path() const = 0;
};

// The data directory: `$XDG_DATA_HOME/zorvane`, else `~/.local/share/zorvane`.
std::filesystem::path DefaultDataDir();

}  // namespace zv
