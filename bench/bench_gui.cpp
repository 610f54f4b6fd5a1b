// Frame cost of the developer console: a headless frame with the console holding
// 1,000 captured messages (full cap), the GUI layer appended to a draw list, and the
// same while new messages keep arriving. The "allocs" counter is heap allocations
// per iteration (a steady console should show 0).
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <string>

#include "devtools/LogToScreen.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"


namespace {

using namespace eng;

nudge::LogToScreen* FilledConsole(Engine& engine, int messages) {
  GetLogger().SetEchoEnabled(false);
  auto* console =
      engine.GetScene().Root().CreateChild("Console")->AddComponent<nudge::LogToScreen>();
  for (int i = 0; i < messages; ++i) {
    const std::string text = "Mission " + std::to_string(i % 20) + ": step " + std::to_string(i);
    if (i % 7 == 0) {
      Log::Warning(text);
    } else {
      Log::Info(text);
    }
  }
  return console;
}

void BM_ConsoleFrame1000Messages(benchmark::State& state) {
  Engine engine;
  FilledConsole(engine, 1000);
  DrawList list;
  for (int warm = 0; warm < 3; ++warm) {
    engine.Frame(1.0f / 60.0f);
    list.Clear();
    engine.GetGui().AppendTo(list);
  }
  long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::AllocationCount();
    engine.Frame(1.0f / 60.0f);
    list.Clear();
    engine.GetGui().AppendTo(list);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(list.Items().data());
  }
  state.counters["items"] = static_cast<double>(list.Size());
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  GetLogger().SetEchoEnabled(true);
}
BENCHMARK(BM_ConsoleFrame1000Messages)->Unit(benchmark::kMicrosecond);

// A message a frame at the cap: the oldest drops, the newest arrives.
void BM_ConsoleFrameWithAMessageEachFrame(benchmark::State& state) {
  Engine engine;
  FilledConsole(engine, 1000);
  engine.Frame(1.0f / 60.0f);
  int i = 0;
  for (auto _ : state) {
    Log::Info("Receive:" + std::to_string(i++));
    engine.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(engine.GetGui().Layer().Items().data());
  }
  GetLogger().SetEchoEnabled(true);
}
BENCHMARK(BM_ConsoleFrameWithAMessageEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
