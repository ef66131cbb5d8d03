// The tips the main menu shows, in Russian and in English (the same tips in the same order).
#pragma once

#include <string>
#include <vector>

namespace zv::menu {

std::vector<std::string> RussianTips();
std::vector<std::string> EnglishTips();

}  // namespace zv::menu
