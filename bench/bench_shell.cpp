// The game shell: a start-up to the start window, an idle frame of a loaded
// mission (and its heap allocations: a steady frame should make none), and a
// restart of a mission from its template.
#include "support/AllocationCounter.h"
#include "support/GameData.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "game/NudgeHost.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/EngineComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scenario/GameHost.h"


namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Data = bench::GameData;

// One life of the game on the fixture missions' scene.
struct Life {
  eng::Engine engine;
  nudge::NudgeHost host;
  explicit Life(const std::string& scene) {
    eng::GameBoot boot;
    boot.resources = Data::Get().resources.get();
    boot.sceneFile = scene;
    boot.scripted = true;
    host.Boot(engine, boot);
    engine.Frame(kFrame);
  }
  ~Life() { host.Shutdown(); }
};

const std::string kFixtureScene =
    std::string(NUDGE_SOURCE_DIR) + "/tests/fixtures/missions/Main.json";
const std::string kGameScene = std::string(NUDGE_SOURCE_DIR) + "/assets/Scene/Main.json";

void BM_StartUp(benchmark::State& state) {
  Data::Get();
  for (auto _ : state) {
    Life life(kGameScene);
    benchmark::DoNotOptimize(nudge::GameManager::Instance);
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

void BM_MissionIdleFrame(benchmark::State& state) {
  Life life(kFixtureScene);
  nudge::GameManager::Instance->StartMission(nudge::MissionName::Mission2);
  for (int i = 0; i < 180; ++i) life.engine.Frame(kFrame);  // Intro fade over.
  const long long before = bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    life.engine.Frame(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_MissionIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_MissionRestart(benchmark::State& state) {
  Life life(kFixtureScene);
  nudge::GameManager::Instance->StartMission(nudge::MissionName::Mission1);
  for (auto _ : state) {
    nudge::MissionManager::Instance->CloseMissionNow();
    nudge::GameManager::Instance->StartMission(nudge::MissionName::Mission1);
    life.engine.Frame(kFrame);
  }
}
BENCHMARK(BM_MissionRestart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
