#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Encoding.h"
#include "platform/services/CurlHttpClient.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kAdInfoBody = EncodeBase64(R"({"showInters": false})");

// An HTTP server on 127.0.0.1 with a port the system picks, serving a fixed set of
// answers from its own thread. It takes at most kMaxConnections connections and stops by
// itself after kLifetime, whatever the test does.
class LoopbackServer {
 public:
  static constexpr int kMaxConnections = 32;
  static constexpr auto kLifetime = 20s;

  LoopbackServer() {
    m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_Listener < 0 || ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_Listener, 16) != 0 ||
        ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Run(); });
  }

  ~LoopbackServer() {
    m_Stop = true;
    if (m_Thread.joinable()) m_Thread.join();
    for (int fd : m_Silent) ::close(fd);
    if (m_Listener >= 0) ::close(m_Listener);
  }

  bool Ok() const { return m_Port != 0; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
  }
  int Accepted() const { return m_Accepted.load(); }

 private:
  void Run() {
    const auto deadline = Clock::now() + kLifetime;
    while (!m_Stop && Clock::now() < deadline && m_Accepted < kMaxConnections) {
      pollfd wait{m_Listener, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int client = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++m_Accepted;
      Serve(client);
    }
  }

  // Reads the request head (for at most a second) and answers according to its path.
  void Serve(int client) {
    std::string head;
    char buffer[1024];
    const auto until = Clock::now() + 1s;
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192 &&
           Clock::now() < until) {
      pollfd wait{client, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);

    if (path == "/silent") {
      m_Silent.push_back(client);  // Accepted, never answered, closed when the server stops.
      return;
    }
    std::string answer;
    if (path == "/ok") {
      answer = Reply("200 OK", kAdInfoBody);
    } else if (path == "/big") {
      answer = Reply("200 OK", std::string(2000, 'A'));
    } else if (path == "/big-unannounced") {
      answer = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(2000, 'A');
    } else if (path == "/to-ok") {
      answer = "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n";
    } else if (path == "/to-ftp") {
      answer = "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1:" + std::to_string(m_Port) +
               "/x\r\nContent-Length: 0\r\n\r\n";
    } else {
      answer = Reply("404 Not Found", "no such page");
    }
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }

  static std::string Reply(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  int m_Listener = -1;
  int m_Port = 0;
  std::thread m_Thread;
  std::atomic<bool> m_Stop{false};
  std::atomic<int> m_Accepted{0};
  std::vector<int> m_Silent;  // Server thread only, until it is joined.
};

// A loopback port with nothing listening on it.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Pumps like the game's frame loop until every request is done or `limit` has passed.
bool PumpUntilDone(HttpClient& client, const std::vector<std::shared_ptr<HttpRequest>>& requests,
                   Clock::duration limit = 10s) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    client.Pump();
    bool all = true;
    for (const auto& r : requests) all = all && r->IsDone();
    if (all) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

class HttpTest : public ::testing::Test {
 protected:
  HttpTest() {
    // Nothing here may leave the machine, whatever proxy the environment names.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
      ::unsetenv(name);
    }
    ::setenv("no_proxy", "*", 1);
  }

  LoopbackServer server;
};

TEST_F(HttpTest, AnswersReachTheirRequestsOnlyInPump) {
  ASSERT_TRUE(server.Ok());
  HttpOptions fast;
  fast.connectTimeoutMs = 2000;
  fast.totalTimeoutMs = 3000;
  fast.maxBodyBytes = 1000;
  HttpOptions shortWait = fast;
  shortWait.totalTimeoutMs = 300;
  HttpOptions noWait = fast;
  noWait.totalTimeoutMs = 0;

  struct Case {
    std::string url;
    HttpOptions options;
    long status;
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
  patient.totalTimeoutMs = 60000;
  auto client = std::make_unique<CurlHttpClient>();
  auto request = client->Get(server.Url("/silent"), patient);
  const auto until = Clock::now() + 5s;
  while (server.Accepted() == 0 && Clock::now() < until) {
    client->Pump();
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(server.Accepted(), 1);

  client.reset();
  // Aborted, not waited for: a transfer that ran into its time-out would say so.
  ASSERT_TRUE(request->IsDone());
  EXPECT_NE(request->Response().error.find("cancelled"), std::string::npos);
}

}  // namespace
}  // namespace eng
