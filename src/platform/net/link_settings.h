// The addresses the game opens, the advert's unit identifier and the connection probe:
// settings of the build (CMake cache values compiled in), each overridable by a `links.ini`
// in the data directory with lines `key = value` (keys privacy_policy, store_page,
// other_games, rewarded_ad_unit, probe_address; `#` starts a comment). The same file sets
// the local advert provider: ads_fill (fill, fail or offline), ads_latency and ads_length
// (seconds), ads_fail_message. Unknown keys and malformed lines are logged and skipped; a
// link that is not an http or https address keeps the build's link, with one warning. The
// file is read only when it is a regular file of at most 64 KB; a UTF-8 byte-order mark is
// skipped.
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
  std::string probe_address;
  std::string ads_fill = "fill";
  float ads_latency = 1.5f;
  float ads_length = 15.0f;
  std::string ads_fail_message = "No fill";

  // The values the build was configured with.
  static LinkSettings BuildDefaults();
  // The build's values with `data_dir`/links.ini applied over them, if it exists.
  static LinkSettings Load(const std::filesystem::path& data_dir, Log& log);
  // Applies `key = value` lines from `text` over these settings.
  void ApplyIni(std::string_view text, Log& log);
};

}  // namespace zv::net
