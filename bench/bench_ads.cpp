// Start-up with the remote ad switch asked over real HTTP on 127.0.0.1: a server that
// answers at once, one that takes the request and never answers, and a closed port. The
// request must never hold up the first frame, so the three start-ups should cost the same.
// Also a mission frame with the banner and its refresh running, and its allocations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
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
#include "support/LoopbackHttpServer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Data = bench::GameData;

using Server = testsupport::LoopbackHttpServer;
constexpr const char* kSwitchPath = "/littlegame.php?gameid=70";

// A switch server that answers every request with the switch turned off, or one that
// holds every connection open. Benchmarks repeat start-ups: no connection cap.
Server::Handler SwitchAnswer(bool answers) {
  const std::string body = eng::EncodeBase64(R"({"showInters":false})");
  return [answers, body](const std::string&) {
    return answers ? Server::Reply::Status(200, body) : Server::Reply::Hold();
  };
}
constexpr int kUnbounded = 1 << 30;
constexpr std::chrono::seconds kBenchLifetime{3600};

std::string ClosedPortUrl() {
  return "http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + kSwitchPath;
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
  Server server(SwitchAnswer(true), kUnbounded, kBenchLifetime);
  StartUp(state, server.Url(kSwitchPath));
}
BENCHMARK(BM_StartUpSwitchAnswers)->Unit(benchmark::kMicrosecond);

void BM_StartUpSwitchNeverAnswers(benchmark::State& state) {
  Server server(SwitchAnswer(false), kUnbounded, kBenchLifetime);
  StartUp(state, server.Url(kSwitchPath));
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
