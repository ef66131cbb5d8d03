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
  // A store that lives in memory only: tests, or a run whose saved game cannot be used
  // (`why` says so in save_problem()).
  static std::unique_ptr<Store> OpenInMemory(Log& log, std::string why = "nothing is stored");
  // Opens or creates the store file in `data_dir` (created if missing). Never null.
  // - A file SQLite reports is not a database or is corrupt, or that has our mark but a
  //   broken layout, is renamed aside with a timestamp and a fresh store is made.
  // - Any other trouble (another copy of the game or another program holds it, it or the
  //   directory is read-only or not ours, the disk is full, an I/O error, a newer game's
  //   file) leaves every file as it was: the store reads the file if it can and saves
  //   nothing (saving() false), or else starts empty in memory.
  // A second copy of the game on the same directory waits up to about 1.5 s for the first to
  // let go, then reads the file only. Every case but a plain open logs one line saying what
  // happened and what it means for the player; save_problem() holds it for the screen.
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
  // True when everything written so far is on disk; never true for a store that does not save.
  virtual bool CommitDurable() = 0;

  // Whether writes reach a file: false in memory and for a file opened to read only.
  virtual bool saving() const = 0;
  // Why progress is not reaching the disk, in words for the player: why this store does not
  // save, or what failed in the last commit until a commit goes through again. Empty while
  // all is well.
  virtual const std::string& save_problem() const = 0;

  // How many commits have reached the file so far (the browser build copies the file to
  // persistent storage after frames that moved this).
  virtual uint64_t commit_count() const { return 0; }

  // The file backing the store; empty for an in-memory store.
  virtual std::filesystem::path file_path() const = 0;
};

// The data directory: `$XDG_DATA_HOME/zorvane`, else `~/.local/share/zorvane`; in the browser
// build, /save (the browser's persistent storage).
std::filesystem::path DefaultDataDir();

}  // namespace zv
