/*
 * Runs GET transfers on one curl multi handle that is driven from Pump on the calling thread. Get
 * gives a request its own easy handle and lists it in running_; Pump lets curl move the transfers
 * on, then turns finished ones into a status and an error text. Completion, cancelling and
 * shutdown share Detach, which frees the handle and unlinks request and service from each other.
 * The caller owns the requests and running_ holds plain pointers, so a request must leave the list
 * before its memory goes.
 */
#include "platform/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/net/link_opener.h"

namespace zv::net {

namespace {

// The probe reads no body: the answer's bytes are counted and dropped.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// Curl's global setup is per process, so the once flag lets several services be made without
// repeating it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }
CURL* Easy(void* p) { return static_cast<CURL*>(p); }

}  // namespace

WebRequest::~WebRequest() {
  if (service_) service_->Cancel(*this);
}

WebRequestService::WebRequestService(WebRequestLimits limits) : limits_(limits) {
  GlobalInit();
  multi_ = curl_multi_init();
}

WebRequestService::~WebRequestService() {
  // Requests that outlive the service read as failed, never as pending for ever.
  while (!running_.empty()) {
    WebRequest& r = *running_.back();
    // Detach takes the request off running_, which is what ends this loop; it also clears
    // service_, so the request's later destructor does not reach for a dead service.
    Detach(r);
    r.Finish("cancelled");
  }
  curl_multi_cleanup(Multi(multi_));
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
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // IsWebLink has seen the first address alone; the protocol lists hold redirect targets to the
  // same two schemes.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.max_redirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.total_timeout_ms);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
  // Curl keeps these two pointers into the request. They stay good when the unique_ptr moves, and
  // the destructor cancels the transfer before the buffer is gone.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error_buffer_);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  request->easy_ = easy;
  curl_multi_add_handle(Multi(multi_), easy);
  running_.push_back(request.get());
  return request;
}

void WebRequestService::Pump() {
  if (running_.empty()) return;
  int still_running = 0;
  curl_multi_perform(Multi(multi_), &still_running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
    auto& request = *static_cast<WebRequest*>(owner);
    // Taken before Detach, because removing the handle from the multi handle invalidates msg.
    const CURLcode result = msg->data.result;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &request.status_);
    std::string error;
    // For curl an exchange that ends in a 404 is still CURLE_OK, so the status is tested
    // separately and gives "HTTP 404".
    if (result != CURLE_OK) {
      error = request.error_buffer_[0] ? request.error_buffer_ : curl_easy_strerror(result);
    } else if (request.status_ >= 400) {
      error = "HTTP " + std::to_string(request.status_);
    }
    Detach(request);
    request.Finish(std::move(error));
  }
}

void WebRequestService::Cancel(WebRequest& request) { Detach(request); }

void WebRequestService::Detach(WebRequest& request) {
  if (request.easy_) {
    // The easy handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(Multi(multi_), Easy(request.easy_));
    curl_easy_cleanup(Easy(request.easy_));
    request.easy_ = nullptr;
  }
  request.service_ = nullptr;
  running_.erase(std::remove(running_.begin(), running_.end(), &request), running_.end());
}

}  // namespace zv::net
