// Cost of drawing a mission-like frame through the SDL backend on SDL's
// offscreen driver (the GPU renderer, and the software one for comparison),
// of a label whose text changes every frame, and start-up time from process
// start to the first drawn frame. The "allocs" counter is heap allocations per
// frame (a steady frame should show 0).
//
// Start-up is measured in fresh processes (this program runs itself with
// --startup=gpu or --startup=software): loading the libraries, fontconfig,
// the renderer, fonts, an emoji and two SVGs, until the first frame is drawn
// and read back. Peak memory of that process is reported beside it.
#include "support/AllocationCounter.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Graphic.h"


namespace {

using namespace eng;

const auto kProcessStart = std::chrono::steady_clock::now();

Sprite MakeSprite(const char* id, SpriteKind kind, const char* source, Vec2 size) {
  Sprite s;
  s.id = id;
  s.kind = kind;
  s.source = source;
  s.nativeSize = size;
  return s;
}

Affine2 Place(Vec2 centre, float degrees = 0.0f, float scale = 1.0f) {
  return Affine2::FromPlane(
      Affine3::TRS({centre.x, centre.y, 0}, {0, 0, degrees}, {scale, scale, 1}));
}

// A mission screen at 640 x 1136 pixels: a room, furniture, characters and
// items as emoji, a bag bar of six slots in a clipped row, a round timer, a
// title and button labels in two languages.
struct FixtureFrame {
  Sprite room = MakeSprite("room", SpriteKind::Svg, "Room.svg", {320, 568});
  Sprite sofa = MakeSprite("sofa", SpriteKind::Svg, "Sofa.svg", {240, 140});
  std::vector<Sprite> emoji;
  std::vector<std::string> labels = {"叫醒他们！",    "Wake them up!", "Дальше",    "次へ",
                                     "<b>3</b> / 20", "다시",          "Réessayer", "✓"};
  DrawList list;

  FixtureFrame() {
    const char* faces[] = {"😴", "🛏️", "⏰", "🍳", "🧦", "🔑", "📱", "🐱", "🧸", "☕"};
    for (const char* face : faces) {
      emoji.push_back(MakeSprite(face, SpriteKind::Emoji, face, {136, 128}));
    }
    Add(&room, {320, 568}, {640, 1136});
    Add(&sofa, {200, 380}, {360, 210});
    Add(&sofa, {500, 520}, {240, 140}, -8.0f);
    for (size_t i = 0; i < 4; ++i) {
      Add(&emoji[i], {120.0f + 130.0f * static_cast<float>(i), 700}, {136, 128},
          static_cast<float>(i) * 7.0f);
    }
    Add(nullptr, {320, 70}, {640, 140}, 0.0f, {0.23f, 0.18f, 0.16f, 0.9f});
    for (size_t i = 4; i < 10; ++i) {
      DrawItem& slot = Add(&emoji[i], {60.0f + 104.0f * static_cast<float>(i - 4), 70}, {88, 83});
      slot.clipped = true;
      slot.clip = {0, 0, 600, 140};
    }
    DrawItem& timer = Add(nullptr, {580, 1060}, {80, 80}, 0.0f, {0.88f, 0.35f, 0.29f, 1.0f});
    timer.filled = true;
    timer.fillMethod = FillMethod::Radial360;
    timer.fillAmount = 0.65f;
    timer.fillOrigin = 2;
    for (size_t i = 0; i < labels.size(); ++i) {
      DrawItem& item = list.Add();
      item.kind = DrawKind::Text;
      item.text = &labels[i];
      item.textStyle = {i == 0 ? 48.0f : 30.0f, true, 1.0f};
      item.toScreen = Place({320, 1060.0f - 60.0f * static_cast<float>(i)});
      item.local = {-250, -25, 500, 50};
      item.color = {0.23f, 0.18f, 0.16f, 1.0f};
    }
  }

  DrawItem& Add(const Sprite* sprite, Vec2 centre, Vec2 size, float degrees = 0.0f,
                Color color = Color::White()) {
    DrawItem& item = list.Add();
    item.sprite = sprite;
    item.toScreen = Place(centre, degrees);
    item.local = {-size.x / 2, -size.y / 2, size.x, size.y};
    item.color = color;
    return item;
  }
};

std::unique_ptr<Backend> OpenOffscreen(bool gpu) {
  SdlBackendOptions options;
  options.offscreen = true;
  options.accelerated = gpu;
  options.width = 640;
  options.height = 1136;
  options.assetsDir = std::string(NUDGE_SOURCE_DIR) + "/tests/window/fixtures";
  return MakeSdlBackend(options);
}

// Waits until the GPU has drawn everything submitted, so that a frame's cost
// includes the drawing and not only the handing over.
class GpuFinish {
 public:
  GpuFinish() {
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    m_Finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  }
  void operator()() const {
    if (m_Finish != nullptr) m_Finish();
  }

 private:
  void (*m_Finish)() = nullptr;
};

void DrawFixtureFrame(benchmark::State& state, bool gpu) {
  GetLogger().SetEchoLevel(LogType::Warning);
  std::unique_ptr<Backend> backend = OpenOffscreen(gpu);
  if (backend == nullptr) {
    state.SkipWithError("no offscreen backend");
    return;
  }
  FixtureFrame frame;
  const GpuFinish finish;
  for (int i = 0; i < 3; ++i) backend->Present(frame.list);
  finish();
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    backend->Present(frame.list);
    finish();
  }
  state.counters["items"] = static_cast<double>(frame.list.Size());
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_FixtureFrameGpu(benchmark::State& state) { DrawFixtureFrame(state, true); }
void BM_FixtureFrameSoftware(benchmark::State& state) { DrawFixtureFrame(state, false); }
BENCHMARK(BM_FixtureFrameGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixtureFrameSoftware)->Unit(benchmark::kMillisecond);

// A label typed out letter by letter: a new layout and texture every frame.
void BM_ChangingLabel(benchmark::State& state) {
  GetLogger().SetEchoLevel(LogType::Warning);
  std::unique_ptr<Backend> backend = OpenOffscreen(true);
  if (backend == nullptr) {
    state.SkipWithError("no offscreen backend");
    return;
  }
  FixtureFrame frame;
  const std::string full = "Ein Wecker, eine Pfanne, eine Socke: was weckt Opa? 叫醒爷爷！";
  std::string shown;
  const GpuFinish finish;
  DrawItem& label = frame.list.Item(frame.list.Size() - 1);
  label.text = &shown;
  size_t letters = 1;
  for (auto _ : state) {
    shown.assign(full, 0, letters);
    letters = letters % full.size() + 1;
    backend->Present(frame.list);
    finish();
  }
}
BENCHMARK(BM_ChangingLabel)->Unit(benchmark::kMillisecond);

// The child side of the start-up measure: prints milliseconds to the first drawn frame.
int RunStartup(bool gpu) {
  GetLogger().SetEchoLevel(LogType::Warning);
  std::unique_ptr<Backend> backend = OpenOffscreen(gpu);
  if (backend == nullptr) return 1;
  FixtureFrame frame;
  backend->Present(frame.list);
  GpuFinish{}();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
          .count();
  std::printf("%.1f\n", ms);
  std::fflush(stdout);
  return 0;
}

// Runs this program as a fresh process for the start-up measure.
void ReportStartup(const char* self, const char* which) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    const std::string flag = std::string("--startup=") + which;
    execl(self, self, flag.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  char buffer[64] = {};
  const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer) - 1);
  close(pipeFds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("start-up (%s renderer): failed\n", which);
    return;
  }
  buffer[n] = '\0';
  std::printf("start-up to first drawn frame (%s renderer): %.1f ms, peak %.0f MiB\n", which,
              std::atof(buffer), static_cast<double>(usage.ru_maxrss) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--startup=gpu") == 0) return RunStartup(true);
    if (std::strcmp(argv[i], "--startup=software") == 0) return RunStartup(false);
  }
  // Each twice: the first run also fills the system's file caches.
  for (const char* renderer : {"gpu", "gpu", "software", "software"}) {
    ReportStartup("/proc/self/exe", renderer);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
