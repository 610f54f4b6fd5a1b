// Cost of the tween phase of a frame: TweenManager::Update over many running
// tweens, and the heap allocations it makes (a steady frame should make none).
//
//   cmake --preset release && cmake --build --preset release -j 6 --target bench_tweens
//   build/release/bench/bench_tweens
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"


namespace {

using namespace eng;

constexpr float kFrame = 1.0f / 60.0f;

// A widget value of its own, as a label's text or a meter would be.
class Gauge : public Component {
 public:
  const char* ClassName() const override { return "Gauge"; }
  float level = 0.0f;
  Color tint = Color::White();
  std::string caption;
};

// Makes `count` nodes under the root; each gets what `make` builds on it.
template <class Make>
void Populate(Engine& engine, int count, Make make) {
  Node& root = engine.GetScene().Root();
  for (int i = 0; i < count; ++i) make(*root.CreateChild("N" + std::to_string(i)), i);
  engine.Tweens().Update(kFrame);  // Start values taken, first pass begun.
}

void MeasureUpdates(benchmark::State& state, Engine& engine) {
  TweenManager& tweens = engine.Tweens();
  tweens.Update(kFrame);
  const long long before = bench::AllocationCount();
  for (auto _ : state) tweens.Update(kFrame);
  const long long made = bench::AllocationCount() - before;
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["per tween"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(tweens.ActiveCount()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One endless yoyo move per rectangle: the common case.
void BM_UpdateMoves(benchmark::State& state) {
  Engine engine;
  Populate(engine, static_cast<int>(state.range(0)), [](Node& node, int i) {
    tween::AnchorPos(node.Rect(), {100.0f + static_cast<float>(i % 7), -80.0f}, 2.0f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetDelay(static_cast<float>(i % 10) * 0.01f);
  });
  MeasureUpdates(state, engine);
}

// Every kind the game uses, in equal shares.
void BM_UpdateMixedKinds(benchmark::State& state) {
  Engine engine;
  Populate(engine, static_cast<int>(state.range(0)), [](Node& node, int i) {
    RectTransform& rect = node.Rect();
    Gauge* gauge = node.AddComponent<Gauge>();
    Tween t;
    switch (i % 8) {
      case 0:
        t = tween::AnchorPosY(rect, -80, 1.5f).SetEase(Ease::OutBounce);
        break;
      case 1:
        t = tween::Scale(rect, Vec3{0, 1.5f, 0}, 1.0f).SetEase(Ease::OutElastic);
        break;
      case 2:
        t = tween::Rotate(rect, {0, 0, 30}, 2.0f);
        break;
      case 3:
        t = tween::Rotate(rect, {0, 0, -360}, 2.0f, RotateMode::AddLocal);
        break;
      case 4:
        t = tween::To(*gauge, gauge->tint, Color(0.5f, 0.5f, 0.5f, 1), 1.0f);
        break;
      case 5:
        t = tween::To(*gauge, gauge->level, 1.0f, 1.0f);
        break;
      case 6:
        t = tween::ShakeAnchorPos(rect, 3.0f, 70.0f);
        break;
      default:
        t = tween::TypeTextInto(*gauge, gauge->caption, "<b>你好</b> hope is a good thing", 2.0f,
                                {true, ScrambleMode::All, {}});
        break;
    }
    t.SetLoops(-1, LoopType::Yoyo);
  });
  MeasureUpdates(state, engine);
}

// Sequences of three steps with a callback, looping for ever (restart).
void BM_UpdateSequences(benchmark::State& state) {
  Engine engine;
  long long calls = 0;
  Populate(engine, static_cast<int>(state.range(0)), [&calls, &engine](Node& node, int) {
    RectTransform& rect = node.Rect();
    auto seq = tween::Sequence(engine);
    seq.Append(tween::AnchorPosX(rect, 50, 0.5f))
        .Insert(0, tween::Scale(rect, 0.5f, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&calls] { ++calls; })
        .Append(tween::Rotate(rect, {0, 0, -360}, 0.5f, RotateMode::Beyond360))
        .SetLoops(-1);
  });
  MeasureUpdates(state, engine);
  benchmark::DoNotOptimize(calls);
}

BENCHMARK(BM_UpdateMoves)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateMixedKinds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateSequences)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
