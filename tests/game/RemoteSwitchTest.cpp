// The remote ad switch end to end: the game starts with its switch address pointing at a
// small HTTP server that this test runs on 127.0.0.1, and each answer the server can give
// must leave AppConst::IsShowAd and the log as a player's game would. Nothing is asked of
// any other address.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AdsHarness.h"
#include "ads/HttpRequestManager.h"
#include "platform/core/Encoding.h"
#include "platform/services/CurlHttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace nudge::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSwitchPath = "littlegame.php?gameid=70";

using Reply = testsupport::LoopbackHttpServer::Reply;

// The switch's server: it answers by the first path segment ("/off/littlegame.php…").
class LocalServer {
 public:
  explicit LocalServer(const std::map<std::string, Reply>& answers)
      : m_Server([answers](const std::string& path) {
          const auto it = answers.find(path.substr(1, path.find('/', 1) - 1));
          return it != answers.end() ? it->second : Reply::Status(404, "");
        }) {}
  bool Running() const { return m_Server.Ok(); }
  std::string Url(const std::string& name) const {
    return m_Server.Url("/" + name + "/" + kSwitchPath);
  }
  std::vector<std::string> Paths() { return m_Server.Paths(); }

 private:
  testsupport::LoopbackHttpServer m_Server;
};

uint16_t ClosedPort() { return testsupport::ClosedLoopbackPort(); }

std::string Base64(const std::string& text) { return eng::EncodeBase64(text); }

const std::map<std::string, Reply>& Answers() {
  static const std::map<std::string, Reply> answers = {
      {"off", Reply::Status(200, Base64(R"({"showInters":false,"chinaView":"","moregame":""})"))},
      {"on", Reply::Status(200, Base64(R"({"showInters":true})"))},
      {"missing", Reply::Status(200, Base64(R"({"moregame":"more","banner":3})"))},
      {"not-base64", Reply::Status(200, "eyJzaG93SW50ZXJzIjpmYWxzZX0*")},
      {"not-utf8", Reply::Status(200, Base64("{\"showInters\":\xff\xfe}"))},
      {"not-json", Reply::Status(200, Base64("showInters=false"))},
      {"wrong-type", Reply::Status(200, Base64(R"({"showInters":"false"})"))},
      {"status", Reply::Status(503, Base64(R"({"showInters":false})"))},
      {"huge", Reply::Status(200, std::string(20000, 'A'))},
      {"silent", Reply::Hold()},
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
