/*
 * Runs the game in an SDL window, or in a hidden one offscreen: it feeds input to the engine,
 * draws its draw lists and saves pictures as PNG. Open has to succeed before the other calls,
 * because they use the renderer, text system and drawer it creates. PumpEvents first refreshes the
 * layout, which sets the viewport, the input mapping and the text scale together, then hands
 * events to the engine. Present draws the list into that viewport. A screenshot request merely
 * sets a flag during PumpEvents, and the next Present, which has a list to draw, carries it out.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/backend/sdl/DesktopInput.h"
#include "platform/backend/sdl/DrawListRenderer.h"
#include "platform/backend/sdl/TextSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace eng {

namespace {

// The viewport's width stands for this many layout units whatever its size in pixels; the height
// is used for the portrait shape and the default window size.
constexpr float kLayoutWidth = 640.0f;
constexpr float kReferenceHeight = 1136.0f;
constexpr int kMinWindowWidth = 160;

// Feeds the desktop's input into the engine.
class EngineSink : public sdl::InputSink {
 public:
  // Both references are borrowed. PumpEvents makes a sink for the length of one call, and the flag
  // is the backend's own member.
  EngineSink(Engine& engine, bool& screenshotRequested)
      : m_Engine(engine), m_ScreenshotRequested(screenshotRequested) {}
  void PointerDown(Vec2 p) override { m_Engine.GetInput().QueuePointerDown(p); }
  void PointerMove(Vec2 p) override { m_Engine.GetInput().QueuePointerMove(p); }
  void PointerUp(Vec2 p) override { m_Engine.GetInput().QueuePointerUp(p); }
  void SetAcceleration(Vec3 g) override { m_Engine.GetInput().SetAcceleration(g); }
  void Shake(Vec3 jerk) override { m_Engine.GetInput().Shake(jerk); }
  void SetPaused(bool paused) override { m_Engine.SendApplicationPause(paused); }
  void RequestScreenshot() override { m_ScreenshotRequested = true; }
  void Wheel(Vec2 notches) override { m_Engine.GetGui().QueueWheel(notches); }
  void ToggleConsole() override { m_Engine.GetInput().QueueConsoleKey(); }

 private:
  Engine& m_Engine;
  bool& m_ScreenshotRequested;
};

// The game's area in a window of `width` x `height` pixels: the full width,
// unless the window is wider than the reference portrait screen, which then
// shows in the middle with bars at its sides.
SDL_Rect GameViewport(int width, int height) {
  // The widest area that keeps the portrait shape: a 1920 x 1136 window gives 640, so the game
  // gets {640, 0, 640, 1136} with 640 pixels of bar on each side.
  const float maxWidth = static_cast<float>(height) * kLayoutWidth / kReferenceHeight;
  // The half pixel allows for widths rounded up to a whole pixel. At height 972 the exact width is
  // 547.6, and a window of 548 still counts as full width, with no bar.
  if (static_cast<float>(width) <= maxWidth + 0.5f) return {0, 0, width, height};
  const int w = std::max(1, static_cast<int>(std::lround(maxWidth)));
  return {(width - w) / 2, 0, w, height};
}

// Names differ by the second, so two pictures within one second get the same name;
// SaveRequestedScreenshot adds a number then.
std::string ScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof(name), "screenshot-%Y%m%d-%H%M%S", &local);
  return name;
}

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override;

  bool Open(const SdlBackendOptions& options);
  bool PumpEvents(Engine& engine) override;
  void Present(const DrawList& list) override;
  bool SaveScreenshot(const DrawList& list, const std::string& path) override;
  double Now() const override;
  Vec2 ScreenPixels() const override {
    return {static_cast<float>(m_Viewport.w), static_cast<float>(m_Viewport.h)};
  }
  const TextMeasurer& Measurer() const override { return *m_Text; }

 private:
  bool CreateRenderer(const SdlBackendOptions& options);
  void UpdateLayout();
  void SaveRequestedScreenshot(const DrawList& list);

  bool m_VideoStarted = false;
  bool m_Offscreen = false;
  SDL_Window* m_Window = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  // Off-screen texture for screenshots, kept between them and rebuilt when the viewport's size
  // changes.
  SDL_Texture* m_Target = nullptr;
  std::unique_ptr<sdl::TextSystem> m_Text;
  std::unique_ptr<sdl::DrawListRenderer> m_Drawer;
  sdl::DesktopInput m_Input;
  // In output pixels. It starts at 1 x 1 so that its size is never zero before the first
  // UpdateLayout.
  SDL_Rect m_Viewport{0, 0, 1, 1};
  Uint64 m_Start = 0;
  // Seconds on the Now() clock at the previous input tick.
  double m_LastTick = 0.0;
  bool m_ScreenshotRequested = false;
  std::string m_DataDir;
  std::vector<uint8_t> m_ReadBack;
};

// Also cleans up after an Open that stopped halfway, hence the checks. The drawer was built on the
// text system and the renderer, so it goes first, and both go before the renderer; the window
// outlives the renderer that draws to it.
SdlBackend::~SdlBackend() {
  m_Drawer.reset();
  m_Text.reset();
  if (m_Target != nullptr) SDL_DestroyTexture(m_Target);
  if (m_Renderer != nullptr) SDL_DestroyRenderer(m_Renderer);
  if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
  if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::Open(const SdlBackendOptions& options) {
  // Now() counts from here, so this comes before anything that reads the time.
  m_Start = SDL_GetPerformanceCounter();
  m_Offscreen = options.offscreen;
  // SDL reads the driver hint while video starts, so it must be set before SDL_InitSubSystem.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Without this the software renderer quietly draws through a hidden GL one.
  if (!options.accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Keeps SDL from also sending made-up touch events for the mouse, which would report one press
  // twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Window: SDL video could not start: ") + SDL_GetError());
    return false;
  }
  m_VideoStarted = true;
  // Hints outlive this backend; a later window must not open offscreen.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);

  int width = options.width;
  int height = options.height;
  // If either side is missing, both are chosen here. A display with 1040 usable points of height
  // gives 936, nine tenths, and a width of 527; offscreen the result is the full 640 x 1136.
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, static_cast<int>(kLayoutWidth), static_cast<int>(kReferenceHeight)};
    if (!options.offscreen) SDL_GetDisplayUsableBounds(0, &usable);
    height = std::min(static_cast<int>(kReferenceHeight), usable.h * 9 / 10);
    if (options.offscreen) height = static_cast<int>(kReferenceHeight);
    width =
        static_cast<int>(std::lround(static_cast<float>(height) * kLayoutWidth / kReferenceHeight));
  }
  const Uint32 flags =
      options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width, height, flags);
  if (m_Window == nullptr) {
    Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
    return false;
  }
  if (!options.offscreen) {
    // The least height follows from the portrait shape: 160 * 1136 / 640 = 284.
    SDL_SetWindowMinimumSize(m_Window, kMinWindowWidth,
                             static_cast<int>(kMinWindowWidth * kReferenceHeight / kLayoutWidth));
  }
  // The order from here matters: the drawer takes the renderer and the text system, and
  // UpdateLayout uses the renderer, the window and the text system.
  if (!CreateRenderer(options)) return false;

  m_Text = std::make_unique<sdl::TextSystem>(options.language);
  const std::string assets =
      options.assetsDir.empty() ? std::string(NUDGE_SOURCE_DIR) + "/assets" : options.assetsDir;
  m_Drawer = std::make_unique<sdl::DrawListRenderer>(m_Renderer, *m_Text, assets);
  m_DataDir = options.dataDir;
  UpdateLayout();
  // Leaves the time spent opening out of the first input tick.
  m_LastTick = Now();
  return true;
}

bool SdlBackend::CreateRenderer(const SdlBackendOptions& options) {
  // SaveScreenshot draws into a texture, so either kind of renderer is asked for render target
  // support.
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (options.vsync && !options.offscreen) flags |= SDL_RENDERER_PRESENTVSYNC;
  if (options.accelerated) {
    m_Renderer = SDL_CreateRenderer(m_Window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (m_Renderer == nullptr) {
      Log::Info(std::string("Window: no GPU renderer (") + SDL_GetError() +
                "); drawing in software");
      // The fallback has to be real software drawing too, and Open set this hint only when
      // acceleration was not wanted.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (m_Renderer == nullptr) {
    m_Renderer = SDL_CreateRenderer(m_Window, -1, flags | SDL_RENDERER_SOFTWARE);
  }
  if (m_Renderer == nullptr) {
    Log::Error(std::string("Window: cannot create a renderer: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(m_Renderer, &info);
  Log::Info(std::string("Window: drawing with the ") + (info.name != nullptr ? info.name : "?") +
            " renderer on the " + SDL_GetCurrentVideoDriver() + " video driver");
  return true;
}

// Window sizes come in points and output sizes in pixels, and the two differ on high-density
// displays. Everything that depends on either is updated here in one go, so that input, drawing
// and text measuring agree.
void SdlBackend::UpdateLayout() {
  int pixelWidth = 0;
  int pixelHeight = 0;
  int pointWidth = 0;
  int pointHeight = 0;
  SDL_GetRendererOutputSize(m_Renderer, &pixelWidth, &pixelHeight);
  SDL_GetWindowSize(m_Window, &pointWidth, &pointHeight);
  // Guards the divisions below and the viewport against a zero size.
  pixelWidth = std::max(pixelWidth, 1);
  pixelHeight = std::max(pixelHeight, 1);
  // Offscreen the picture is exactly the size asked for; a window keeps the game portrait.
  m_Viewport =
      m_Offscreen ? SDL_Rect{0, 0, pixelWidth, pixelHeight} : GameViewport(pixelWidth, pixelHeight);
  sdl::ScreenMapping mapping;
  // A window 640 points wide with 1280 pixels of output gives 2 pixels per point.
  mapping.pixelsPerPointX =
      static_cast<float>(pixelWidth) / static_cast<float>(std::max(pointWidth, 1));
  mapping.pixelsPerPointY =
      static_cast<float>(pixelHeight) / static_cast<float>(std::max(pointHeight, 1));
  mapping.outputWidth = pixelWidth;
  mapping.outputHeight = pixelHeight;
  mapping.viewport = m_Viewport;
  m_Input.SetMapping(mapping);
  // Uses the viewport's width, not the window's, so side bars do not enlarge the text: 320 pixels
  // make 0.5 pixels per unit.
  m_Text->SetPixelsPerUnit(static_cast<float>(m_Viewport.w) / kLayoutWidth);
}

double SdlBackend::Now() const {
  // Subtracting the integer counters before converting keeps the precision that large counter
  // values would lose as doubles.
  return static_cast<double>(SDL_GetPerformanceCounter() - m_Start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlBackend::PumpEvents(Engine& engine) {
  EngineSink sink(engine, m_ScreenshotRequested);
  bool keepRunning = true;
  // Done before the queue is read, so the first events are already mapped with the current window
  // size.
  UpdateLayout();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // Quitting does not cut the loop short: the remaining events and the tick are still handled,
    // and the caller learns of it from the result.
    if (event.type == SDL_QUIT) keepRunning = false;
    // A resize takes effect in the middle of the queue, so the events after it are mapped with the
    // new size.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      UpdateLayout();
    }
    m_Input.Handle(event, sink);
  }
  const double now = Now();
  m_Input.Tick(static_cast<float>(now - m_LastTick), sink);
  m_LastTick = now;
  // The engine is told the size of the game's area, without the bars, and only when it differs
  // from what it has.
  if (!(engine.Config().screenSize == ScreenPixels())) engine.SetScreenSize(ScreenPixels());
  return keepRunning;
}

void SdlBackend::Present(const DrawList& list) {
  // Goes first because it switches the render target; the lines below select the window again and
  // draw the frame afresh.
  if (m_ScreenshotRequested) SaveRequestedScreenshot(list);
  SDL_SetRenderTarget(m_Renderer, nullptr);
  SDL_RenderSetViewport(m_Renderer, nullptr);
  SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
  // Clears the whole window, which is what paints the side bars black; the viewport set next
  // confines the game to its own area.
  SDL_RenderClear(m_Renderer);
  SDL_RenderSetViewport(m_Renderer, &m_Viewport);
  m_Drawer->Draw(list, m_Viewport.h);
  m_Text->EndFrame();
  SDL_RenderPresent(m_Renderer);
}

void SdlBackend::SaveRequestedScreenshot(const DrawList& list) {
  // Cleared before any work, so a failure is reported once and not tried again on each frame.
  m_ScreenshotRequested = false;
  std::string folder = m_DataDir;
  if (folder.empty()) {
    // SDL allocates this string, so it is copied into `folder` and released with SDL_free.
    char* pref = SDL_GetPrefPath("Nudge", "Nudge");
    if (pref == nullptr) {
      Log::Error(std::string("Screenshot: no folder for user data: ") + SDL_GetError());
      return;
    }
    folder = pref;
    SDL_free(pref);
  }
  // The error code keeps the filesystem calls from throwing. A folder that could not be made shows
  // up later as a failed write.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path base = std::filesystem::path(folder) / ScreenshotName();
  std::filesystem::path path = base.string() + ".png";
  // A taken name gets a number: "-2" for the second picture in the same second, then "-3", up to
  // "-99".
  for (int n = 2; std::filesystem::exists(path, error) && n < 100; ++n) {
    path = base.string() + "-" + std::to_string(n) + ".png";
  }
  if (SaveScreenshot(list, path.string())) Log::Info("Screenshot saved to " + path.string());
}

bool SdlBackend::SaveScreenshot(const DrawList& list, const std::string& path) {
  const int w = m_Viewport.w;
  const int h = m_Viewport.h;
  int targetW = 0;
  int targetH = 0;
  if (m_Target != nullptr) SDL_QueryTexture(m_Target, nullptr, nullptr, &targetW, &targetH);
  // A texture cannot be resized, so a changed viewport needs a new one.
  if (m_Target == nullptr || targetW != w || targetH != h) {
    if (m_Target != nullptr) SDL_DestroyTexture(m_Target);
    m_Target =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  }
  if (m_Target == nullptr || SDL_SetRenderTarget(m_Renderer, m_Target) != 0) {
    Log::Error(std::string("Screenshot: cannot draw off screen: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_Renderer);
  // The texture is exactly as large as the viewport, so the picture starts at its corner and has
  // no side bars.
  m_Drawer->Draw(list, h);
  m_Text->EndFrame();
  // Four bytes per pixel in tightly packed rows, hence the pitch of w * 4 below: 640 x 1136 takes
  // 2,908,160 bytes.
  m_ReadBack.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const int read =
      SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_ReadBack.data(), w * 4);
  // Put back before the result is checked, so a failed read also leaves the window as the target.
  SDL_SetRenderTarget(m_Renderer, nullptr);
  if (read != 0) {
    Log::Error(std::string("Screenshot: cannot read the picture back: ") + SDL_GetError());
    return false;
  }
  // The surface borrows the pixels of m_ReadBack, which must not be resized until it is freed;
  // SDL_FreeSurface leaves the buffer alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(m_ReadBack.data(), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(std::string("Screenshot: ") + SDL_GetError());
    return false;
  }
  // Written beside the target and renamed, so a reader never sees half a file.
  const std::string partial = path + ".part";
  const int saved = IMG_SavePNG(surface, partial.c_str());
  SDL_FreeSurface(surface);
  // The rename runs only after a successful write. If either step fails, the partial file is
  // removed and whatever stood at `path` stays.
  if (saved != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
    Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const SdlBackendOptions& options) {
  auto backend = std::make_unique<SdlBackend>();
  // On failure the backend is destroyed here, which releases whatever Open had already created;
  // the caller gets null.
  if (!backend->Open(options)) return nullptr;
  return backend;
}

// Takes the first locale, the most preferred one: "pt" with "BR" gives "pt-BR", and a language
// without a country stands alone. With no list or no language it falls back to "en".
std::string SdlPreferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return "en";
  std::string tag = locales[0].language != nullptr ? locales[0].language : "";
  if (!tag.empty() && locales[0].country != nullptr) tag += std::string("-") + locales[0].country;
  // One call frees the array together with its strings, so it has to follow the copy into `tag`.
  SDL_free(locales);
  return tag.empty() ? "en" : tag;
}

}  // namespace eng
