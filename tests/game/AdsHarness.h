// A booted game for the ad tests: settings chosen before the start-up runs, a device
// language, and optionally an HTTP client of the test's own (a scripted run's client
// otherwise, which fails every request unless told an answer).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ShellHarness.h"
#include "ads/AdManager.h"
#include "ads/HouseAds.h"
#include "platform/services/ScriptedHttpClient.h"

namespace nudge::test {

class AdsGame {
 public:
  struct Options {
    std::function<void()> settings;  // Runs after the settings are reset, before start-up.
    std::string language = "en";
    std::unique_ptr<eng::HttpClient> http;  // Null: the scripted run's client.
  };

  AdsGame() : AdsGame(Options()) {}
  explicit AdsGame(Options options) : engine(Config(options.language), {}) {
    AppConst::Reset();
    if (options.settings) options.settings();
    eng::GameBoot boot;
    boot.resources = GameData::Get().resources.get();
    boot.sceneFile = FixtureMissionScene();
    boot.scripted = true;
    booted = host.Boot(engine, boot);
    if (options.http) engine.GetServices().http = std::move(options.http);
    Frame();
  }
  ~AdsGame() { host.Shutdown(); }
  AdsGame(const AdsGame&) = delete;
  AdsGame& operator=(const AdsGame&) = delete;

  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.999f)); }

  AdManager& Ads() const { return *AdManager::Instance; }
  HouseVideoPlayer& Player() const { return *HousePlayerOf(*Ads().Networks().video); }
  UIRoot& Overlay() const { return *UIRoot::Instance; }
  bool MaskShown() const { return Overlay().m_AdMaskGo->ActiveSelf(); }
  bool BannerShown() const { return Ads().m_MobBanner->IsVisible(); }
  bool RectBannerShown() const { return Ads().m_MobRectBanner->IsVisible(); }
  bool WindowOpen(WindowName name) const {
    const WindowBase* window = WindowManager::Instance->FindWindow(name);
    return window != nullptr && window->GetNode().ActiveInHierarchy();
  }
  void Tap(const eng::Node& node) {
    const eng::Canvas* canvas = eng::Canvas::Main(engine.GetScene());
    const eng::Vec2 at = canvas->LocalPointToScreen(node.Rect(), node.Rect().LocalRect().Center());
    engine.GetInput().QueuePointerDown(at);
    Frame();
    engine.GetInput().QueuePointerUp(at);
    Frame();
  }
  eng::RecordingAudio& Audio() { return static_cast<eng::RecordingAudio&>(engine.Audio()); }

  static eng::EngineConfig Config(const std::string& language) {
    eng::EngineConfig config;
    config.language = language;
    return config;
  }

  eng::Engine engine;
  NudgeHost host;
  bool booted = false;
};

}  // namespace nudge::test
