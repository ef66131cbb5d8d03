// Opening web links in the desktop's browser. Only http and https addresses are opened;
// anything else is refused with a log line. The system opener starts the desktop's opener
// program (xdg-open) as a child process with the link as its single argument: no shell ever
// sees the address. Tests use the recording opener, which keeps what it was asked to open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {
class Log;
}

namespace zv::net {

// True for an absolute http:// or https:// address with a host and no control characters
// or spaces.
bool IsWebLink(std::string_view url);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Hands a web link on; false when it could not be handed on. Callers check IsWebLink.
  virtual bool Open(const std::string& url) = 0;
};

class SystemLinkOpener : public LinkOpener {
 public:
  explicit SystemLinkOpener(Log& log, std::string program = "xdg-open");
  bool Open(const std::string& url) override;

 private:
  Log& log_;
  std::string program_;
};

class RecordingLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace zv::net
