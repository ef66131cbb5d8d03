// Asynchronous web requests (GET) on libcurl's multi interface. The service advances every
// transfer once per frame without blocking (frame step 1), so the frame never waits on the
// network and no thread is started. A WebRequest is an operation a timed routine can wait
// on (`co_await WaitUntil(request.get())`); destroying it cancels its transfer. Only http
// and https are fetched, TLS peers are verified, redirects are capped, and curl never
// installs signal handlers. An empty error text means success; otherwise it is curl's own
// message or "HTTP <status>" for a 4xx or 5xx answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace zv::net {

struct WebRequestLimits {
  long connect_timeout_ms = 5000;
  long total_timeout_ms = 10000;
  long max_redirects = 3;
};

class WebRequestService;

class WebRequest : public AsyncOperation {
 public:
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const override { return done_; }
  // Valid once done: empty on success.
  const std::string& error() const { return error_; }
  long status() const { return status_; }
  const std::string& url() const { return url_; }

 private:
  friend class WebRequestService;
  WebRequest(WebRequestService* service, std::string url) : service_(service), url_(url) {}
  void Finish(std::string error) {
    error_ = std::move(error);
    done_ = true;
  }

  WebRequestService* service_;  // null once finished or when the service is gone
  void* easy_ = nullptr;        // the transfer, while it runs
  std::string url_;
  std::string error_;
  char error_buffer_[256] = {};
  long status_ = 0;
  bool done_ = false;
};

class WebRequestService : public EngineService {
 public:
  explicit WebRequestService(WebRequestLimits limits = {});
  ~WebRequestService() override;

  // Installs the service on first use.
  static WebRequestService& Of(Engine& engine);

  // Starts a GET; a request for anything but an http or https address is done at once with
  // an error.
  std::unique_ptr<WebRequest> Get(const std::string& url);
  // Advances the transfers without blocking; finished requests become done.
  void Pump();
  size_t running() const { return running_.size(); }

  void PollInput(Engine&) override { Pump(); }

 private:
  friend class WebRequest;
  void Cancel(WebRequest& request);
  void Detach(WebRequest& request);

  WebRequestLimits limits_;
  void* multi_ = nullptr;
  std::vector<WebRequest*> running_;
};

}  // namespace zv::net
