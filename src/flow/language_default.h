// The interface language when "language" is not stored yet: Russian for the system
// languages whose players read Russian (Russian, Belarusian, Romanian, Ukrainian), English
// for every other. Written to the store at once, so later readers find the key.
#pragma once

#include <string_view>

namespace zv {
class Store;
}

namespace zv::game {

float LanguageForSystem(std::string_view system_language);
// Reads "language", first writing the default for the system language when absent.
float LoadOrDefaultLanguage(Store& store, std::string_view system_language);
// The language the city will start in, read without writing: the stored one, else the
// system language's default. Scene builders write their first words in it.
float StartLanguage(const Store& store, std::string_view system_language);

}  // namespace zv::game
