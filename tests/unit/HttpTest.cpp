/*
 * Checks the curl-backed HTTP client against a loopback server that picks its reply by the
 * requested path. Requests start with Get, but their results appear through Pump, so the tests
 * call it in a loop with a deadline. One test runs a table of good and failing requests side by
 * side on one client; the other destroys a client while its transfer hangs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Encoding.h"
#include "platform/services/CurlHttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// 21 bytes of JSON become 28 Base64 characters. The tests compare the encoded text, so the client
// must hand the body over undecoded.
const std::string kAdInfoBody = EncodeBase64(R"({"showInters": false})");

// The answers of the loopback server, by path. The redirect to another protocol names
// the server's own port, which the test passes in.
testsupport::LoopbackHttpServer::Reply Answer(const std::string& path, uint16_t port) {
  using Reply = testsupport::LoopbackHttpServer::Reply;
  if (path == "/silent") return Reply::Hold();
  if (path == "/ok") return Reply::Status(200, kAdInfoBody);
  if (path == "/big") return Reply::Status(200, std::string(2000, 'A'));
  // Without a Content-Length the client learns the size only by counting bytes as they arrive, so
  // its limit must also hold during the transfer.
  if (path == "/big-unannounced") {
    return Reply::Raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(2000, 'A'));
  }
  // The relative Location has to be resolved against the request's own address before it can lead
  // to /ok.
  if (path == "/to-ok") {
    return Reply::Raw("HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n");
  }
  if (path == "/to-ftp") {
    return Reply::Raw("HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1:" + std::to_string(port) +
                      "/x\r\nContent-Length: 0\r\n\r\n");
  }
  return Reply::Status(404, "no such page");
}

int ClosedPort() { return testsupport::ClosedLoopbackPort(); }

// Pumps like the game's frame loop until every request is done or `limit` has passed.
bool PumpUntilDone(HttpClient& client, const std::vector<std::shared_ptr<HttpRequest>>& requests,
                   Clock::duration limit = 10s) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    client.Pump();
    // Starts true, so an empty request list counts as done after the first Pump.
    bool all = true;
    for (const auto& r : requests) all = all && r->IsDone();
    if (all) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

// Each test gets its own server. The reply callback asks for the port per request, because the
// port is not known yet while the server member is being constructed.
class HttpTest : public ::testing::Test {
 protected:
  // Curl reads proxy settings from the environment, and a no_proxy of * switches proxies off for
  // every host. The change lasts for the rest of the process.
  HttpTest() {
    // Nothing here may leave the machine, whatever proxy the environment names.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
      ::unsetenv(name);
    }
    ::setenv("no_proxy", "*", 1);
  }

  // Bounded: at most 32 connections, and it stops by itself after 20 s.
  testsupport::LoopbackHttpServer server{
      [this](const std::string& path) { return Answer(path, server.Port()); }, 32, 20s};
};

TEST_F(HttpTest, AnswersReachTheirRequestsOnlyInPump) {
  ASSERT_TRUE(server.Ok());
  HttpOptions fast;
  fast.connectTimeoutMs = 2000;
  fast.totalTimeoutMs = 3000;
  fast.maxBodyBytes = 1000;
  HttpOptions shortWait = fast;
  // Only the total limit shrinks, so the silent page fails after about 300 ms instead of 3 s.
  shortWait.totalTimeoutMs = 300;
  HttpOptions noWait = fast;
  // Libcurl takes 0 as no limit at all; the client is expected to refuse it instead.
  noWait.totalTimeoutMs = 0;

  struct Case {
    std::string url;
    HttpOptions options;
    // 0 where no HTTP answer came; a status that did arrive is kept even when the request fails,
    // as with 200 for an oversized body.
    long status;
    // Empty for every failure, even though the 404 reply carries text.
    std::string body;
    std::string error;  // Part of the error text; empty for success.
  };
  const std::vector<Case> cases = {
      {server.Url("/ok"), fast, 200, kAdInfoBody, ""},
      {server.Url("/to-ok"), fast, 200, kAdInfoBody, ""},
      {server.Url("/missing"), fast, 404, "", "HTTP status 404"},
      {server.Url("/big"), fast, 200, "", "response larger than 1000 bytes"},
      {server.Url("/big-unannounced"), fast, 200, "", "response larger than 1000 bytes"},
      {server.Url("/silent"), shortWait, 0, "", "Timeout"},
      {server.Url("/to-ftp"), fast, 302, "", "protocol"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok", fast, 0, "", "connect"},
      {"ftp://127.0.0.1:1/ok", fast, 0, "", "only http and https"},
      {"/ok", fast, 0, "", "only http and https"},
      {server.Url("/ok"), noWait, 0, "", "time-outs must be positive"},
  };

  CurlHttpClient client;
  ASSERT_TRUE(client.Available());
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const Case& c : cases) requests.push_back(client.Get(c.url, c.options));
  // Holds even for requests refused without any network traffic, such as the ftp address.
  for (const auto& r : requests) EXPECT_FALSE(r->IsDone()) << r->Url();

  ASSERT_TRUE(PumpUntilDone(client, requests));
  EXPECT_EQ(client.PendingCount(), 0u);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const HttpResponse& r = requests[i]->Response();
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_EQ(r.body, c.body) << c.url;
    if (c.error.empty()) {
      EXPECT_EQ(r.error, "") << c.url;
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.url << " gave: " << r.error;
    }
  }
}

TEST_F(HttpTest, ShutdownAbortsARunningTransferWithoutWaitingForItsTimeOut) {
  ASSERT_TRUE(server.Ok());
  HttpOptions patient;
  patient.connectTimeoutMs = 2000;
  // Far longer than the server's own 20 s life, so a time-out cannot be what ends this request.
  patient.totalTimeoutMs = 60000;
  auto client = std::make_unique<CurlHttpClient>();
  auto request = client->Get(server.Url("/silent"), patient);
  const auto until = Clock::now() + 5s;
  // The client is destroyed only after the server has accepted the connection; otherwise the test
  // might cancel a request that never started.
  while (server.Accepted() == 0 && Clock::now() < until) {
    client->Pump();
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(server.Accepted(), 1);

  // The request object outlives its client, so the destructor must leave it finished with an
  // error.
  client.reset();
  // Aborted, not waited for: a transfer that ran into its time-out would say so.
  ASSERT_TRUE(request->IsDone());
  EXPECT_NE(request->Response().error.find("cancelled"), std::string::npos);
}

}  // namespace
}  // namespace eng
