/*
 * Gives the engine one shared gate for opening links. The first call to Of loads the settings and
 * picks the opener, and later calls return that same instance, so the store's file path has to be
 * settled by then. Open checks an address before passing it to whichever opener was picked.
 */
#include "platform/net/link_service.h"

#include "platform/store/store.h"

namespace zv::net {

namespace {

// Headless runs record and log instead of starting the desktop's browser.
class LoggingLinkOpener : public RecordingLinkOpener {
 public:
  explicit LoggingLinkOpener(Log& log) : log_(log) {}
  bool Open(const std::string& url) override {
    log_.Info("open link (headless, not opened): " + url);
    return RecordingLinkOpener::Open(url);
  }

 private:
  Log& log_;
};

}  // namespace

LinkService& LinkService::Of(Engine& engine) {
  if (auto* existing = engine.service<LinkService>()) return *existing;
  const std::filesystem::path file = engine.store().file_path();
  // A store without a file path hands on an empty directory, for which Load reads no links.ini.
  LinkSettings settings =
      LinkSettings::Load(file.empty() ? file : file.parent_path(), engine.log());
  std::unique_ptr<LinkOpener> opener;
  if (engine.device().headless) {
    opener = std::make_unique<LoggingLinkOpener>(engine.log());
  } else {
    opener = std::make_unique<SystemLinkOpener>(engine.log());
  }
  return *engine.AddService<LinkService>(engine.log(), std::move(settings), std::move(opener));
}

bool LinkService::Open(const std::string& url) {
  if (!IsWebLink(url)) {
    log_.Warn("open link: refused, not an http or https address: '" + Printable(url) + "'");
    return false;
  }
  return opener_->Open(url);
}

}  // namespace zv::net
