/*
 * Holds the settings in a map, with a list of pointers to the entries changed since the last
 * commit. Touch sets a slot's dirty flag as it lists the entry, so a key set many times is listed
 * once, and MarkCommitted undoes both together.
 */
#include "platform/store/settings_cache.h"

namespace zv {

const StoreValue* SettingsCache::Find(std::string_view key) const {
  auto it = slots_.find(key);
  return it == slots_.end() ? nullptr : &it->second.value;
}

CacheSlot& SettingsCache::Touch(std::string_view key) {
  auto it = slots_.find(key);
  if (it == slots_.end()) it = slots_.emplace(std::string(key), CacheSlot{}).first;
  if (!it->second.dirty) {
    it->second.dirty = true;
    // std::map entries stay put while others are inserted, so the pointer holds until this entry
    // is erased.
    pending_.writes.push_back(&*it);
  }
  return it->second;
}

void SettingsCache::Set(std::string_view key, int32_t value) { Touch(key).value = value; }

void SettingsCache::Set(std::string_view key, float value) { Touch(key).value = value; }

void SettingsCache::Set(std::string_view key, std::string_view value) {
  StoreValue& slot = Touch(key).value;
  if (auto* text = std::get_if<std::string>(&slot)) {
    text->assign(value);  // reuses the string's buffer
  } else {
    slot.emplace<std::string>(value);
  }
}

void SettingsCache::DeleteAll() {
  slots_.clear();
  // The listed pointers aimed at the entries just freed, so the list has to go with them.
  pending_.writes.clear();
  pending_.delete_all = true;
}

void SettingsCache::Load(std::string key, StoreValue value) {
  slots_.insert_or_assign(std::move(key), CacheSlot{std::move(value), false});
}

std::vector<StoreEntry> SettingsCache::Dump() const {
  std::vector<StoreEntry> entries;
  entries.reserve(slots_.size());
  for (const auto& [key, slot] : slots_) entries.push_back({key, slot.value});
  return entries;
}

void SettingsCache::MarkCommitted() {
  // The flags are reached through the list, so they are cleared before it is emptied; one left set
  // would keep later writes to that key from being listed.
  for (auto* write : pending_.writes) write->second.dirty = false;
  pending_.writes.clear();  // keeps its capacity: no allocation on the next frame
  pending_.delete_all = false;
}

}  // namespace zv
