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
#include "platform/store/store_instance_lock.h"

namespace zv {

class CachedStore final : public Store {
 public:
  // `db` null: a store in memory only; `db` read-only: loaded from it, saving nothing. `why`
  // says why such a store does not save. `lock` is released after `db` closes.
  CachedStore(std::unique_ptr<SettingsDb> db, Log& log, std::string why = {},
              std::unique_ptr<InstanceLock> lock = nullptr);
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
  bool CommitDurable() override;
  bool saving() const override { return saving_; }
  const std::string& save_problem() const override { return problem_; }

  std::filesystem::path file_path() const override;
  uint64_t commit_count() const override { return commit_count_; }

  // The database, for tests and benchmarks that look at the log; null in memory.
  const SettingsDb* db() const { return db_.get(); }
  SettingsDb* db() { return db_.get(); }

  // Loads what the file holds; an SQLite result code.
  int Load();

 private:
  bool Commit(bool durable);

  SettingsCache cache_;
  std::unique_ptr<InstanceLock> lock_;  // declared before db_: outlives it
  std::unique_ptr<SettingsDb> db_;
  Log& log_;
  const bool saving_;
  const std::string not_saving_;  // why, when !saving_
  std::string problem_;
  bool commit_failing_ = false;  // a failure is logged once, not every frame
  uint64_t commit_count_ = 0;
};

}  // namespace zv
