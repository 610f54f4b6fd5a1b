// Frame cost of drawable scenes: a headless frame plus building the draw list of
// a 1,000-image scene, and hit testing over 2,000 graphics. The "allocs"
// counter is heap allocations per iteration (a steady scene should show 0).
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Node.h"
#include "platform/scene/Raycaster.h"
#include "platform/scene/Scene.h"


namespace {

using namespace eng;

// Panels of pictures, as a mission screen has them: each panel holds rows, some
// pictures carry a label, a few are tilted, and one panel is clipped.
void BuildScene(Engine& engine, int images) {
  Node* canvasNode = engine.GetScene().Root().CreateChild("Canvas");
  canvasNode->AddComponent<Canvas>();
  const int perPanel = 100;
  Node* panel = nullptr;
  for (int i = 0; i < images; ++i) {
    if (i % perPanel == 0) {
      panel = canvasNode->CreateChild("Panel" + std::to_string(i / perPanel));
      panel->Rect().StretchToParent();
      if (i == 0) panel->AddComponent<ClipMask>();
    }
    Node* node = panel->CreateChild("Image" + std::to_string(i));
    node->Rect().anchoredPosition = {static_cast<float>((i * 37) % 600 - 300),
                                     static_cast<float>((i * 53) % 1000 - 500)};
    node->Rect().sizeDelta = {80, 80};
    if (i % 10 == 0) node->Rect().localEulerAngles = {0, 0, static_cast<float>(i % 360)};
    auto* image = node->AddComponent<Image>();
    image->raycastTarget = i % 3 == 0;
    if (i % 20 == 0) {
      Node* label = node->CreateChild("Label");
      label->Rect().StretchToParent();
      label->AddComponent<Text>()->text = "Label";
    }
  }
}

void BM_FrameAndDrawList1000Images(benchmark::State& state) {
  Engine engine;
  BuildScene(engine, 1000);
  DrawCollector collector;
  DrawList list;
  for (int warm = 0; warm < 3; ++warm) {
    engine.Frame(1.0f / 60.0f);
    collector.Build(engine.GetScene(), list);
  }
  long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::AllocationCount();
    engine.Frame(1.0f / 60.0f);
    collector.Build(engine.GetScene(), list);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(list.Items().data());
  }
  state.counters["items"] = static_cast<double>(list.Size());
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameAndDrawList1000Images)->Unit(benchmark::kMicrosecond);

void BM_DrawListOnly1000Images(benchmark::State& state) {
  Engine engine;
  BuildScene(engine, 1000);
  engine.Frame(1.0f / 60.0f);
  DrawCollector collector;
  DrawList list;
  collector.Build(engine.GetScene(), list);
  long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::AllocationCount();
    collector.Build(engine.GetScene(), list);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(list.Items().data());
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawListOnly1000Images)->Unit(benchmark::kMicrosecond);

void BM_Raycast2000Graphics(benchmark::State& state) {
  Engine engine;
  BuildScene(engine, 2000);
  // Every graphic is a target here, so the walk and the tests see all 2,000.
  std::vector<Image*> images;
  engine.GetScene().Root().GetComponentsInChildren(images);
  for (Image* image : images) image->raycastTarget = true;
  engine.Frame(1.0f / 60.0f);
  Raycaster raycaster;
  std::vector<Graphic*> hits;
  const Vec2 point{320.0f, 568.0f};
  raycaster.Raycast(engine.GetScene(), point, hits);
  for (auto _ : state) {
    raycaster.Raycast(engine.GetScene(), point, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_Raycast2000Graphics)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
