#include "platform/net/link_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstring>
#include <thread>

#include "platform/engine/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace zv::net {

namespace {

#ifdef __EMSCRIPTEN__
// In a browser the link opens in a new tab, apart from the game's page. Called in the frame
// right after the tap, while the browser still counts the tap as the player's gesture.
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });
#endif

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;  // no host
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

SystemLinkOpener::SystemLinkOpener(Log& log, std::string program)
    : log_(log), program_(std::move(program)) {}

bool SystemLinkOpener::Open(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // With noopener the browser hands back no tab even when it opened one, so nothing tells a
  // blocked pop-up apart: the browser itself shows that to the player.
  OpenInNewTab(url.c_str());
  log_.Info("open link: " + url);
  return true;
#else
  // The argument vector is the program and the link, exactly; posix_spawnp searches PATH and
  // never involves a shell.
  std::string program = program_;
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = -1;
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    log_.Warn("open link: cannot start " + program_ + ": " + std::strerror(err));
    return false;
  }
  // The opener hands the link to the browser and exits; reap it off the game thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  log_.Info("open link: " + url);
  return true;
#endif
}

}  // namespace zv::net
