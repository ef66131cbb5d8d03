// The addresses the game opens and the advert's unit identifier: settings of the build
// (CMake cache values compiled in), each overridable by a `links.ini` in the data directory
// with lines `key = value` (keys privacy_policy, store_page, other_games, rewarded_ad_unit;
// `#` starts a comment). Unknown keys and malformed lines are logged and skipped.
#pragma once

#include <filesystem>
#include <string>

namespace zv {
class Log;
}

namespace zv::net {

struct LinkSettings {
  std::string privacy_policy;
  std::string store_page;
  std::string other_games;
  std::string rewarded_ad_unit;

  // The values the build was configured with.
  static LinkSettings BuildDefaults();
  // The build's values with `data_dir`/links.ini applied over them, if it exists.
  static LinkSettings Load(const std::filesystem::path& data_dir, Log& log);
  // Applies `key = value` lines from `text` over these settings.
  void ApplyIni(std::string_view text, Log& log);
};

}  // namespace zv::net
