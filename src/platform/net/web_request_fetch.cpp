// The browser build's web requests: the same WebRequest, carried by the browser's fetch
// (emscripten_fetch, an XMLHttpRequest underneath). The browser runs the transfer and calls
// back between frames, so Pump has nothing to do. The browser follows redirects itself and
// answers only what the page's origin may read: a probe must be a page that allows it.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/net/link_opener.h"
#include "platform/net/web_request.h"

namespace zv::net {

namespace {

emscripten_fetch_t* Fetch(void* p) { return static_cast<emscripten_fetch_t*>(p); }

std::string ErrorText(const emscripten_fetch_t& fetch) {
  if (fetch.status >= 200 && fetch.status < 400) return {};
  if (fetch.status >= 400) return "HTTP " + std::to_string(fetch.status);
  // Status 0: no answer the page may read (offline, refused, timed out, or not allowed).
  const std::string text(fetch.statusText, strnlen(fetch.statusText, sizeof(fetch.statusText)));
  return text.empty() ? "no connection" : "no connection (" + text + ")";
}

}  // namespace

WebRequest::~WebRequest() {
  if (service_) service_->Cancel(*this);
}

WebRequestService::WebRequestService(WebRequestLimits limits) : limits_(limits) {}

WebRequestService::~WebRequestService() {
  // Requests that outlive the service read as failed, never as pending for ever.
  while (!running_.empty()) {
    WebRequest& r = *running_.back();
    Detach(r);
    r.Finish("cancelled");
  }
}

WebRequestService& WebRequestService::Of(Engine& engine) {
  if (auto* existing = engine.service<WebRequestService>()) return *existing;
  return *engine.AddService<WebRequestService>();
}

std::unique_ptr<WebRequest> WebRequestService::Get(const std::string& url) {
  std::unique_ptr<WebRequest> request(new WebRequest(this, url));
  if (!IsWebLink(url)) {
    request->service_ = nullptr;
    request->Finish("refused: not an http or https address");
    return request;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(limits_.total_timeout_ms);
  attr.userData = request.get();
  attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
    auto* owner = static_cast<WebRequest*>(fetch->userData);
    if (owner == nullptr) return;  // cancelled: Detach closes it
    WebRequest& r = *owner;
    r.status_ = fetch->status;
    std::string error = ErrorText(*fetch);
    if (r.service_) r.service_->Detach(r);
    r.Finish(std::move(error));
  };
  running_.push_back(request.get());
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->url_.c_str());
  if (request->IsDone()) {  // answered at once: the callback could not close it yet
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
  } else {
    request->easy_ = fetch;
  }
  return request;
}

void WebRequestService::Pump() {}

void WebRequestService::Cancel(WebRequest& request) { Detach(request); }

void WebRequestService::Detach(WebRequest& request) {
  if (emscripten_fetch_t* fetch = Fetch(request.easy_)) {
    request.easy_ = nullptr;
    fetch->userData = nullptr;  // a close in flight calls back: nobody to tell
    emscripten_fetch_close(fetch);
  }
  request.service_ = nullptr;
  running_.erase(std::remove(running_.begin(), running_.end(), &request), running_.end());
}

}  // namespace zv::net
