/*
 * Maps a system language code to the stored number, 1 for Russian and 0 for English, and lets a
 * stored choice win over it.
 */
#include "flow/language_default.h"

#include <array>

#include "flow/stored_keys.h"
#include "platform/store/store.h"

namespace zv::game {

float LanguageForSystem(std::string_view system_language) {
  static constexpr std::array<std::string_view, 4> kRussianReaders = {"ru", "be", "ro", "uk"};
  // Two characters decide, so "ru-RU" matches "ru"; the comparison is case-sensitive, and an empty
  // string matches nothing and gives 0.
  const std::string_view code = system_language.substr(0, 2);
  for (auto lang : kRussianReaders) {
    if (code == lang) return 1.0f;
  }
  return 0.0f;
}

float LoadOrDefaultLanguage(Store& store, std::string_view system_language) {
  if (!store.HasKey(keys::language))
    store.SetFloat(keys::language, LanguageForSystem(system_language));
  return store.GetFloat(keys::language);
}

float StartLanguage(const Store& store, std::string_view system_language) {
  return store.HasKey(keys::language) ? store.GetFloat(keys::language)
                                      : LanguageForSystem(system_language);
}

}  // namespace zv::game
