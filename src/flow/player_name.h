// The player's name as every dialogue, sign and terminal shows it. The name is stored as
// typed; what comes back from the store is only shown, never written back, so an old or
// edited store is never changed by reading it. A name that is not valid UTF-8 shows U+FFFD
// for each broken byte, and one longer than the name field allows (16 characters) shows its
// first 16 characters and "...", so no stored text can overflow a speech panel or a sign.
#pragma once

#include <string>
#include <string_view>

namespace zv {
class Store;
}

namespace zv::game {

inline constexpr int kShownNameCharacters = 16;  // the name field's limit

std::string ShownPlayerName(std::string_view stored);
// "playername_save" as shown (empty when absent).
std::string LoadPlayerName(const Store& store);

}  // namespace zv::game
