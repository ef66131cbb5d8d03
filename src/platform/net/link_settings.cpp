#include "platform/net/link_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

#ifndef ZV_PRIVACY_POLICY_URL
#define ZV_PRIVACY_POLICY_URL "https://zorvane.example/privacy"
#endif
#ifndef ZV_STORE_PAGE_URL
#define ZV_STORE_PAGE_URL "https://zorvane.example/store"
#endif
#ifndef ZV_OTHER_GAMES_URL
#define ZV_OTHER_GAMES_URL "https://zorvane.example/games"
#endif
#ifndef ZV_PROBE_URL
#define ZV_PROBE_URL "https://www.example.com/"
#endif
#ifndef ZV_REWARDED_AD_UNIT
#define ZV_REWARDED_AD_UNIT "zorvane-rewarded-garage"
#endif

namespace zv::net {

namespace {

// A number of seconds from 0 to an hour; anything else keeps the default, with a warning.
void ReadSeconds(std::string_view key, const std::string& value, float& out, Log& log) {
  char* end = nullptr;
  const float v = std::strtof(value.c_str(), &end);
  if (value.empty() || end != value.c_str() + value.size() || !(v >= 0 && v <= 3600)) {
    log.Warn("links.ini: '" + std::string(key) + "' is not a number of seconds, kept " +
             std::to_string(out));
    return;
  }
  out = v;
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

LinkSettings LinkSettings::BuildDefaults() {
  LinkSettings s;
  s.privacy_policy = ZV_PRIVACY_POLICY_URL;
  s.store_page = ZV_STORE_PAGE_URL;
  s.other_games = ZV_OTHER_GAMES_URL;
  s.rewarded_ad_unit = ZV_REWARDED_AD_UNIT;
  s.probe_address = ZV_PROBE_URL;
  return s;
}

void LinkSettings::ApplyIni(std::string_view text, Log& log) {
  int line_number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      log.Warn("links.ini: line " + std::to_string(line_number) + " has no '=', skipped");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string value(Trim(line.substr(eq + 1)));
    if (key == "privacy_policy") {
      privacy_policy = value;
    } else if (key == "store_page") {
      store_page = value;
    } else if (key == "other_games") {
      other_games = value;
    } else if (key == "rewarded_ad_unit") {
      rewarded_ad_unit = value;
    } else if (key == "probe_address") {
      probe_address = value;
    } else if (key == "ads_fill") {
      if (value == "fill" || value == "fail" || value == "offline") {
        ads_fill = value;
      } else {
        log.Warn("links.ini: ads_fill must be fill, fail or offline, kept " + ads_fill);
      }
    } else if (key == "ads_latency") {
      ReadSeconds(key, value, ads_latency, log);
    } else if (key == "ads_length") {
      ReadSeconds(key, value, ads_length, log);
    } else if (key == "ads_fail_message") {
      ads_fail_message = value;
    } else {
      log.Warn("links.ini: unknown key '" + std::string(key) + "', skipped");
    }
  }
}

LinkSettings LinkSettings::Load(const std::filesystem::path& data_dir, Log& log) {
  LinkSettings settings = BuildDefaults();
  if (data_dir.empty()) return settings;
  std::ifstream in(data_dir / "links.ini");
  if (!in) return settings;
  std::stringstream text;
  text << in.rdbuf();
  settings.ApplyIni(text.str(), log);
  return settings;
}

}  // namespace zv::net
