/*
 * Builds the link and advert settings in layers: compiled-in values first, then `key = value` text
 * laid over them. Load picks the source of that text, a guarded file read or, in a browser, a
 * string from the page, and ApplyIni parses both the same way. A link, number or fill mode that
 * fails its check leaves its field as it was, so one bad line does not undo the others.
 */
#include "platform/net/link_settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/engine/log.h"
#include "platform/net/link_opener.h"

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
  // strtof stops at the first character it cannot use, so `1.5s` ends before the `s` and is
  // refused. An empty value would pass that test with 0, hence its own check. The range is written
  // negated because NaN fails both comparisons and so is refused too.
  if (value.empty() || end != value.c_str() + value.size() || !(v >= 0 && v <= 3600)) {
    log.Warn("links.ini: '" + std::string(key) + "' is not a number of seconds, kept " +
             std::to_string(out));
    return;
  }
  out = v;
}

// links.ini is read only as a regular file of at most this size: a FIFO would hang the start
// and a link to a device (/dev/zero) would read without end.
constexpr size_t kMaxIniBytes = 64 * 1024;

std::optional<std::string> ReadIni(const std::filesystem::path& file, Log& log) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, so the type check below
  // gets to run. That check uses the open descriptor, so it judges the very file that is then
  // read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      log.Warn("links.ini cannot be read (" + std::string(std::strerror(errno)) +
               "); using the built-in links");
    }
    return std::nullopt;
  }
  struct stat st {};
  std::string text;
  const char* refused = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refused = "is not a regular file";
  } else {
    char buf[8192];
    ssize_t n = 0;
    // The text may pass the limit by at most one buffer, which is how an oversized file is
    // noticed: 65536 bytes are accepted, 65537 refused.
    while (text.size() <= kMaxIniBytes && (n = ::read(fd, buf, sizeof buf)) > 0) {
      text.append(buf, static_cast<size_t>(n));
    }
    if (n < 0) refused = "cannot be read";
    if (text.size() > kMaxIniBytes) refused = "is larger than 64 KB";
  }
  ::close(fd);
  if (refused == nullptr) return text;
  log.Warn(std::string("links.ini ") + refused + "; using the built-in links");
  return std::nullopt;
}

// A link from links.ini that would be refused when opened keeps the build's link instead.
void ReadLink(std::string_view key, const std::string& value, std::string& out, Log& log) {
  if (IsWebLink(value)) {
    out = value;
    return;
  }
  log.Warn("links.ini: '" + std::string(key) + "' is not an http or https address ('" +
           Printable(value) + "'), kept " + out);
}

std::string_view Trim(std::string_view s) {
  // The carriage return is trimmed too, so a line ending in CR LF leaves no stray character in its
  // value.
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

// Lines apply in order, so a repeated key ends with its last accepted value.
void LinkSettings::ApplyIni(std::string_view text, Log& log) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  int line_number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // Moves past the line before any `continue`, so skipped lines still advance the loop; a last
    // line without a newline leaves the text empty and ends it.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    // `#` counts only at the start of a line; later ones stay in the value, as a link with a
    // fragment needs.
    if (line.empty() || line.front() == '#') continue;
    // Splits at the first `=`, so further ones belong to the value: `ads_fail_message = code=7`
    // gives `code=7`.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      log.Warn("links.ini: line " + std::to_string(line_number) + " has no '=', skipped");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string value(Trim(line.substr(eq + 1)));
    if (key == "privacy_policy") {
      ReadLink(key, value, privacy_policy, log);
    } else if (key == "store_page") {
      ReadLink(key, value, store_page, log);
    } else if (key == "other_games") {
      ReadLink(key, value, other_games, log);
    } else if (key == "rewarded_ad_unit") {
      rewarded_ad_unit = value;
    } else if (key == "probe_address") {
      ReadLink(key, value, probe_address, log);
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
      log.Warn("links.ini: unknown key '" + Printable(key) + "', skipped");
    }
  }
}

#ifdef __EMSCRIPTEN__
// The browser build has no links.ini: the page passes the same `key = value` lines in
// (Module.zorvaneSettings), read once at start. Null when the page gives none.
EM_JS(char*, PageSettingsText, (), {
  const text = Module['zorvaneSettings'];
  if (typeof text != 'string') return 0;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
#endif

LinkSettings LinkSettings::Load(const std::filesystem::path& data_dir, Log& log) {
  LinkSettings settings = BuildDefaults();
#ifdef __EMSCRIPTEN__
  (void)data_dir;
  if (char* text = PageSettingsText()) {
    settings.ApplyIni(text, log);
    // ApplyIni copies what it keeps into strings, so the page's buffer can go right after it.
    std::free(text);
  }
  return settings;
#endif
  // An empty directory would turn the path below into a bare `links.ini`, looked up in the working
  // directory.
  if (data_dir.empty()) return settings;
  if (std::optional<std::string> text = ReadIni(data_dir / "links.ini", log)) {
    settings.ApplyIni(*text, log);
  }
  return settings;
}

}  // namespace zv::net
