// The remote ad switch end to end: the game starts with its switch address pointing at a
// small HTTP server that this test runs on 127.0.0.1, and each answer the server can give
// must leave AppConst::IsShowAd and the log as a player's game would. Nothing is asked of
// any other address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AdsHarness.h"
#include "ads/HttpRequestManager.h"
#include "platform/core/Encoding.h"
#include "platform/services/CurlHttpClient.h"

namespace nudge::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSwitchPath = "littlegame.php?gameid=70";

// A one-thread HTTP/1.1 server on 127.0.0.1 that answers by the first path segment.
class LocalServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool silent = false;  // Reads the request and never answers.
  };

  explicit LocalServer(std::map<std::string, Answer> answers) : m_Answers(std::move(answers)) {
    m_Listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (m_Listen < 0 || bind(m_Listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(m_Listen, 16) != 0 ||
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~LocalServer() {
    m_Stop = true;
    if (m_Thread.joinable()) m_Thread.join();
    for (int fd : m_Held) close(fd);
    if (m_Listen >= 0) close(m_Listen);
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool Running() const { return m_Port != 0; }
  std::string Url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + "/" + name + "/" + kSwitchPath;
  }
  std::vector<std::string> Paths() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Paths;
  }

 private:
  void Serve() {
    while (!m_Stop) {
      pollfd waiting{m_Listen, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int client = accept(m_Listen, nullptr, nullptr);
      if (client >= 0) Handle(client);
    }
  }

  void Handle(int client) {
    std::string request;
    char buffer[1024];
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192 &&
           Clock::now() < deadline) {
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 20) <= 0) continue;
      const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Paths.push_back(path);
    }
    const std::string name = path.substr(1, path.find('/', 1) - 1);
    const auto it = m_Answers.find(name);
    const Answer answer = it != m_Answers.end() ? it->second : Answer{404, "", false};
    if (answer.silent) {
      m_Held.push_back(client);
      return;
    }
    const std::string response =
        "HTTP/1.1 " + std::to_string(answer.status) +
        " Answer\r\nContent-Length: " + std::to_string(answer.body.size()) +
        "\r\nConnection: close\r\n\r\n" + answer.body;
    size_t sent = 0;
    while (sent < response.size()) {
      const ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(client);
  }

  std::map<std::string, Answer> m_Answers;
  int m_Listen = -1;
  uint16_t m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
  std::vector<int> m_Held;  // Server thread only, then the destructor.
  std::mutex m_Mutex;
  std::vector<std::string> m_Paths;  // Guarded by m_Mutex.
};

// A port on 127.0.0.1 that nothing listens on.
uint16_t ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

std::string Base64(const std::string& text) { return eng::EncodeBase64(text); }

const std::map<std::string, LocalServer::Answer>& Answers() {
  static const std::map<std::string, LocalServer::Answer> answers = {
      {"off", {200, Base64(R"({"showInters":false,"chinaView":"","moregame":""})"), false}},
      {"on", {200, Base64(R"({"showInters":true})"), false}},
      {"missing", {200, Base64(R"({"moregame":"more","banner":3})"), false}},
      {"not-base64", {200, "eyJzaG93SW50ZXJzIjpmYWxzZX0*", false}},
      {"not-utf8", {200, Base64("{\"showInters\":\xff\xfe}"), false}},
      {"not-json", {200, Base64("showInters=false"), false}},
      {"wrong-type", {200, Base64(R"({"showInters":"false"})"), false}},
      {"status", {503, Base64(R"({"showInters":false})"), false}},
      {"huge", {200, std::string(20000, 'A'), false}},
      {"silent", {200, "", true}},
  };
  return answers;
}

// Frames, in real time too, until the switch's request has been settled in the log.
bool PlayUntilAnswered(AdsGame& game, const eng::ScopedLogCapture& logs) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    game.Frame();
    if (logs.Count(eng::LogType::Log, "Request to") > 0 ||
        logs.Count(eng::LogType::Error, "The answer from") > 0 ||
        logs.Count(eng::LogType::Log, "Receive:") > 0) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

struct SwitchCase {
  const char* name;
  bool showAd;           // AppConst::IsShowAd once the answer is in (it starts false here).
  eng::LogType logType;  // The one line the answer must leave...
  const char* logText;   // ...and what it says.
};

class RemoteSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(RemoteSwitch, TakesWhatTheAnswerSaysAndNothingElse) {
  const SwitchCase& c = GetParam();
  LocalServer server(Answers());
  ASSERT_TRUE(server.Running());
  const std::string url =
      std::string(c.name) == "closed"
          ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/closed/" + kSwitchPath
          : server.Url(c.name);
  eng::ScopedLogCapture logs;
  AdsGame::Options options;
  options.settings = [url] {
    AppConst::AdUrl = url;
    AppConst::AdUrlCN = "http://127.0.0.1:9/never-asked";
  };
  options.http = std::make_unique<eng::CurlHttpClient>();
  AdsGame game(std::move(options));
  ASSERT_TRUE(game.booted);
  // The start-up asked; a switch that never calls back would leave this untouched.
  AppConst::IsShowAd = false;
  const auto asked = Clock::now();
  ASSERT_TRUE(PlayUntilAnswered(game, logs)) << c.name;
  EXPECT_LT(Clock::now() - asked, std::chrono::seconds(9));

  EXPECT_EQ(AppConst::IsShowAd, c.showAd) << c.name;
  EXPECT_EQ(logs.Count(c.logType, c.logText), 1u) << c.name;
  const size_t errors = logs.Count(eng::LogType::Error);
  EXPECT_EQ(errors, c.logType == eng::LogType::Error ? 1u : 0u) << c.name;
  if (c.logType == eng::LogType::Error) {
    EXPECT_EQ(logs.Count(eng::LogType::Error, url), 1u);
  }
  // The game plays on.
  game.Frames(30);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Start));
  if (std::string(c.name) != "closed") {
    EXPECT_EQ(server.Paths(),
              (std::vector<std::string>{"/" + std::string(c.name) + "/" + kSwitchPath}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteSwitch,
    ::testing::Values(
        SwitchCase{"off", false, eng::LogType::Log, R"(Receive:{"showInters":false,)"},
        SwitchCase{"on", true, eng::LogType::Log, R"(Receive:{"showInters":true})"},
        SwitchCase{"missing", true, eng::LogType::Log, R"(Receive:{"moregame":"more")"},
        SwitchCase{"not-base64", false, eng::LogType::Error, "is not Base64"},
        SwitchCase{"not-utf8", false, eng::LogType::Error, "not UTF-8"},
        SwitchCase{"not-json", false, eng::LogType::Error, "is not JSON"},
        SwitchCase{"wrong-type", false, eng::LogType::Error, "\"showInters\" is string"},
        SwitchCase{"status", true, eng::LogType::Log, "HTTP status 503"},
        SwitchCase{"huge", true, eng::LogType::Log, "larger than 16384 bytes"},
        SwitchCase{"closed", true, eng::LogType::Log, "Request to"}),
    [](const ::testing::TestParamInfo<SwitchCase>& param) {
      std::string name = param.param.name;
      for (char& ch : name) ch = ch == '-' ? '_' : ch;
      return name;
    });

// A server that takes the request and never answers costs the whole-request time-out,
// then the game goes on with the defaults. Shorter limits keep the test quick.
TEST(RemoteSwitchLimits, ASilentServerTimesOutIntoTheDefaults) {
  LocalServer server(Answers());
  ASSERT_TRUE(server.Running());
  eng::ScopedLogCapture logs;
  AdsGame::Options options;
  options.settings = [&server] { AppConst::AdUrl = server.Url("on"); };
  options.http = std::make_unique<eng::CurlHttpClient>();
  AdsGame game(std::move(options));
  ASSERT_TRUE(game.booted);
  ASSERT_TRUE(PlayUntilAnswered(game, logs));
  AppConst::IsShowAd = false;

  eng::HttpOptions limits = HttpRequestManager::Options();
  limits.connectTimeoutMs = 300;
  limits.totalTimeoutMs = 400;
  HttpRequestManager::Instance->Request<AdInfo>(
      server.Url("silent"), [](AdInfo info) { AdManager::Instance->RequestInit(info); }, true,
      limits);
  const auto asked = Clock::now();
  bool answered = false;
  while (!answered && Clock::now() - asked < std::chrono::seconds(5)) {
    game.Frame();
    answered = logs.Count(eng::LogType::Log, server.Url("silent")) > 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(answered);
  EXPECT_TRUE(AppConst::IsShowAd);
  EXPECT_EQ(logs.Count(eng::LogType::Error), 0u);
}

}  // namespace
}  // namespace nudge::test
