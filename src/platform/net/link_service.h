// The link settings and the opener as an engine service, so any component can open the
// configured links. Of() installs the standard one on first use: the system opener in a
// window, a logging recorder in headless runs (a scripted run never starts a browser), with
// the settings read from the store's data directory.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/net/link_opener.h"
#include "platform/net/link_settings.h"

namespace zv::net {

class LinkService : public EngineService {
 public:
  LinkService(Log& log, LinkSettings settings, std::unique_ptr<LinkOpener> opener)
      : log_(log), settings_(std::move(settings)), opener_(std::move(opener)) {}

  static LinkService& Of(Engine& engine);

  const LinkSettings& settings() const { return settings_; }
  LinkOpener& opener() { return *opener_; }
  // Opens a web link; anything else is refused with a log line. True when handed on.
  bool Open(const std::string& url);

 private:
  Log& log_;
  LinkSettings settings_;
  std::unique_ptr<LinkOpener> opener_;
};

}  // namespace zv::net
