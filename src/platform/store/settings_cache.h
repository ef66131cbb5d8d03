// The store's copy of every setting in memory, and which of them changed since the last commit.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

namespace zv {

struct CacheSlot {
  StoreValue value;
  bool dirty = false;  // listed in PendingChanges::writes
};
using CacheMap = std::map<std::string, CacheSlot, std::less<>>;

// What a commit must write: a delete-all first when one happened, then every key set since
// (each key once, with its latest value). Pointers stay valid until the cache next changes.
struct PendingChanges {
  bool delete_all = false;
  std::vector<CacheMap::value_type*> writes;

  bool empty() const { return !delete_all && writes.empty(); }
};

class SettingsCache {
 public:
  const StoreValue* Find(std::string_view key) const;

  // A write from the game: replaces value and type, and is remembered for the next commit.
  void Set(std::string_view key, int32_t value);
  void Set(std::string_view key, float value);
  void Set(std::string_view key, std::string_view value);
  void DeleteAll();

  // A value read back from disk: not a change.
  void Load(std::string key, StoreValue value);

  std::vector<StoreEntry> Dump() const;

  const PendingChanges& pending() const { return pending_; }
  // The pending changes reached the database (or, in memory, have nowhere to go).
  void MarkCommitted();

 private:
  // The slot for `key`, created if missing and marked as changed.
  CacheSlot& Touch(std::string_view key);

  CacheMap slots_;
  PendingChanges pending_;
};

}  // namespace zv
