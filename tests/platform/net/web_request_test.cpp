/*
 * Fetches from a small local server that answers, fails, stays silent or redirects forever, and
 * checks how each request ends. Get returns a request object, the test pumps the service as a
 * frame loop would until that object is done, and an empty error then means success. A time limit
 * on the pumping turns a hang into a failed check.
 */
#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/local_http_server.h"

namespace zv::net {
namespace {

using testing::LocalHttpServer;
using Clock = std::chrono::steady_clock;

// Pumps as a frame loop would until the request is done or `limit` passes.
double RunUntilDone(WebRequestService& service, const WebRequest& request, double limit = 15) {
  // The result is the time spent and says nothing about success, since the loop also leaves at the
  // limit. Callers must check IsDone themselves.
  const auto start = Clock::now();
  while (!request.IsDone()) {
    service.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (std::chrono::duration<double>(Clock::now() - start).count() > limit) break;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(WebRequestTest, AnAnswerIsSuccessAndAnErrorStatusIsItsText) {
  struct Case {
    LocalHttpServer::Mode mode;
    std::string error;
  };
  for (const Case& c :
       {Case{LocalHttpServer::Mode::kOk, ""}, Case{LocalHttpServer::Mode::kNotFound, "HTTP 404"}}) {
    LocalHttpServer server(c.mode);
    WebRequestService service;
    auto request = service.Get(server.url());
    EXPECT_FALSE(request->IsDone()) << "a request completes later, never inside Get";
    RunUntilDone(service, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->error(), c.error);
    // The test still holds the request here, so a finished one stops counting as running before it
    // is destroyed.
    EXPECT_EQ(service.running(), 0u);
  }
}

TEST(WebRequestTest, AClosedPortFailsWithinTheConnectTimeout) {
  WebRequestService service;
  auto request =
      service.Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  RunUntilDone(service, *request, 6);
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->error().empty());
}

TEST(WebRequestTest, AServerThatNeverAnswersFailsAtTheWholeRequestLimit) {
  LocalHttpServer server(LocalHttpServer::Mode::kSilent);
  // These limits end the request well before the 5 s of pumping below run out.
  WebRequestService service(WebRequestLimits{5000, 600, 3});
  auto request = service.Get(server.url());
  const double took = RunUntilDone(service, *request, 5);
  ASSERT_TRUE(request->IsDone()) << "still pending after " << took << " s";
  // Without its first letter the text matches both "Timed out" and "timed out".
  EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
}

TEST(WebRequestTest, ARedirectLoopStopsAfterThreeRedirects) {
  LocalHttpServer server(LocalHttpServer::Mode::kRedirectLoop);
  WebRequestService service;
  auto request = service.Get(server.url());
  RunUntilDone(service, *request);
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->error().empty());
  EXPECT_EQ(server.requests(), 4) << "the first request and three redirects";
}

TEST(WebRequestTest, OnlyWebAddressesAreFetched) {
  WebRequestService service;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", ""}) {
    auto request = service.Get(url);
    // Refused inside Get, so it is done without a single Pump, unlike a request that goes out to a
    // server.
    EXPECT_TRUE(request->IsDone()) << url;
    EXPECT_FALSE(request->error().empty()) << url;
  }
  EXPECT_EQ(service.running(), 0u);
}

TEST(WebRequestTest, DestroyingARequestCancelsItAndTheServiceOutlivesNothing) {
  LocalHttpServer server(LocalHttpServer::Mode::kSilent);
  std::unique_ptr<WebRequest> outlives;
  {
    WebRequestService service;
    auto request = service.Get(server.url());
    service.Pump();
    // The request is already under way after one Pump. Dropping its pointer must take it off the
    // running count at once, with no further Pump.
    request.reset();
    EXPECT_EQ(service.running(), 0u);
    // Still pending when the scope destroys the service. From then on the request must answer from
    // its own state, as there is no service left to ask.
    outlives = service.Get(server.url());
  }
  EXPECT_TRUE(outlives->IsDone()) << "a request whose service is gone reads as failed";
  EXPECT_FALSE(outlives->error().empty());
}

}  // namespace
}  // namespace zv::net
