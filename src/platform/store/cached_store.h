// The Store the game uses: every read and write goes to the in-memory cache; commits hand the
// frame's changes to the settings file, when there is one.
//
// Destroying the store does not commit: writes since the last commit are dropped (with a
// warning). The engine calls CommitDurable at quit, so a drop means a missed call.
#pragma once

#include <memory>

#include "platform/store/settings_cache.h"
#include "platform/store/settings_db.h"
#include "platform/store/store.h"

namespace zv {

class CachedStore final : public Store {
 public:
  // `db` null: a store in memory only.
  CachedStore(std::unique_ptr<SettingsDb> db, Log& log);
  ~CachedStore() override;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t fallback) const override;
  float GetFloat(std::string_view key, float fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteAll() override;
  std::vector<StoreEntry> Dump() const override;

  bool CommitFrame() override;
  void CommitDurable() override;

  std::filesystem::path file_path() const override;

  // The database, for tests and benchmarks that look at the log; null in memory.
  const SettingsDb* db() const { return db_.get(); }

  // Loads what the file holds; false (logged) when it cannot be read.
  bool Load();

 private:
  bool Commit(bool durable);

  SettingsCache cache_;
  std::unique_ptr<SettingsDb> db_;
  Log& log_;
  bool commit_failing_ = false;  // a failure is logged once, not every frame
};

}  // namespace zv
