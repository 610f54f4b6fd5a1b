// Start-up with the remote ad switch asked over real HTTP on 127.0.0.1: a server that
// answers at once, one that takes the request and never answers, and a closed port. The
// request must never hold up the first frame, so the three start-ups should cost the same.
// Also a mission frame with the banner and its refresh running, and its allocations.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "game/AppConst.h"
#include "game/GameManager.h"
#include "game/NudgeHost.h"
#include "platform/Engine.h"
#include "platform/core/Encoding.h"
#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/EngineComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scenario/GameHost.h"
#include "platform/services/CurlHttpClient.h"
#include "support/AllocationCounter.h"
#include "support/GameData.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Data = bench::GameData;

// Answers every request with the switch turned off, or holds every connection open.
class Server {
 public:
  explicit Server(bool answers) : m_Answers(answers) {
    m_Listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(m_Listen, reinterpret_cast<sockaddr*>(&address), length);
    listen(m_Listen, 64);
    getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~Server() {
    m_Stop = true;
    m_Thread.join();
    for (int fd : m_Held) close(fd);
    close(m_Listen);
  }
  std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + "/littlegame.php?gameid=70";
  }

 private:
  void Serve() {
    const std::string body = eng::EncodeBase64(R"({"showInters":false})");
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body;
    std::vector<pollfd> watched;
    while (!m_Stop) {
      // Held connections are watched too, and let go once the game hangs up.
      watched.assign(1, pollfd{m_Listen, POLLIN, 0});
      for (int fd : m_Held) watched.push_back(pollfd{fd, POLLIN, 0});
      if (poll(watched.data(), watched.size(), 10) <= 0) continue;
      for (size_t i = 1; i < watched.size(); ++i) {
        if (watched[i].revents == 0) continue;
        char scratch[2048];
        if (recv(watched[i].fd, scratch, sizeof(scratch), 0) > 0) continue;
        close(watched[i].fd);
        m_Held.erase(std::find(m_Held.begin(), m_Held.end(), watched[i].fd));
      }
      if ((watched[0].revents & POLLIN) == 0) continue;
      const int client = accept(m_Listen, nullptr, nullptr);
      if (client < 0) continue;
      if (!m_Answers) {
        m_Held.push_back(client);
        continue;
      }
      char buffer[2048];
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 1000) > 0) recv(client, buffer, sizeof(buffer), 0);
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  bool m_Answers;
  int m_Listen = -1;
  uint16_t m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
  std::vector<int> m_Held;
};

std::string ClosedPortUrl() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/littlegame.php";
}

const std::string kGameScene = std::string(NUDGE_SOURCE_DIR) + "/assets/Scene/Main.json";

// One life of the game asking the switch at `url` with the network client.
struct Life {
  eng::Engine engine;
  nudge::NudgeHost host;
  explicit Life(const std::string& url) {
    nudge::AppConst::AdUrl = url;
    eng::GameBoot boot;
    boot.resources = Data::Get().resources.get();
    boot.sceneFile = kGameScene;
    boot.scripted = true;
    host.Boot(engine, boot);
    engine.GetServices().http = std::make_unique<eng::CurlHttpClient>();
    engine.Frame(kFrame);
  }
  ~Life() { host.Shutdown(); }
};

// Start-up through the first frame; the game's end is left out of the figure.
void StartUp(benchmark::State& state, const std::string& url) {
  Data::Get();
  for (auto _ : state) {
    auto life = std::make_unique<Life>(url);
    benchmark::DoNotOptimize(nudge::AdManager::Instance);
    state.PauseTiming();
    life.reset();
    state.ResumeTiming();
  }
  nudge::AppConst::Reset();
}

void BM_StartUpSwitchAnswers(benchmark::State& state) {
  Server server(true);
  StartUp(state, server.Url());
}
BENCHMARK(BM_StartUpSwitchAnswers)->Unit(benchmark::kMicrosecond);

void BM_StartUpSwitchNeverAnswers(benchmark::State& state) {
  Server server(false);
  StartUp(state, server.Url());
}
BENCHMARK(BM_StartUpSwitchNeverAnswers)->Unit(benchmark::kMicrosecond);

void BM_StartUpSwitchRefused(benchmark::State& state) { StartUp(state, ClosedPortUrl()); }
BENCHMARK(BM_StartUpSwitchRefused)->Unit(benchmark::kMicrosecond);

// A frame of a mission with the bottom banner shown and its refresh routine counting
// (the refresh itself, a reload every 30 s, is left out: it is an event, not a frame).
void BM_MissionFrameWithBanner(benchmark::State& state) {
  Data::Get();
  nudge::AppConst::BannerFlashCd = 1000000;
  eng::Engine engine;
  nudge::NudgeHost host;
  eng::GameBoot boot;
  boot.resources = Data::Get().resources.get();
  boot.sceneFile = std::string(NUDGE_SOURCE_DIR) + "/tests/fixtures/missions/Main.json";
  boot.scripted = true;
  host.Boot(engine, boot);
  engine.Frame(kFrame);
  nudge::GameManager::Instance->StartMission(nudge::MissionName::Mission2);
  nudge::AdManager::Instance->StartTimer();
  for (int i = 0; i < 180; ++i) engine.Frame(kFrame);  // Intro fade over, banner loaded.
  const long long before = bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    engine.Frame(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  host.Shutdown();
  nudge::AppConst::Reset();
}
BENCHMARK(BM_MissionFrameWithBanner)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
