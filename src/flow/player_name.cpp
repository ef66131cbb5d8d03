/*
 * Turns the stored name into displayable text first and then limits its length, so the limit
 * counts the characters that are really shown.
 */
#include "flow/player_name.h"

#include "flow/stored_keys.h"
#include "platform/store/store.h"
#include "platform/ui/utf8_text.h"

namespace zv::game {

std::string ShownPlayerName(std::string_view stored) {
  std::string shown = utf8::Displayable(stored);
  if (utf8::CountCodePoints(shown) <= kShownNameCharacters) return shown;
  std::string cut;
  size_t i = 0;
  // Steps over whole code points, so the cut never splits a multi-byte character; the check above
  // guarantees that enough of them exist.
  for (int n = 0; n < kShownNameCharacters; ++n) utf8::Next(shown, i);
  cut.assign(shown, 0, i);
  return cut + "...";
}

std::string LoadPlayerName(const Store& store) {
  return ShownPlayerName(store.GetString(keys::playername_save));
}

}  // namespace zv::game
