// A booted game for the shell's tests: the engine, the game's classes and assets,
// and the fixture missions of tests/fixtures/missions, played a fixed frame at a
// time with taps through real hit-testing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "game/NudgeHost.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/EngineComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scenario/GameHost.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Recording.h"
#include "ui/UIRoot.h"
#include "ui/WindowManager.h"

namespace nudge::test {

// Boots the whole game without a window on real time and lets a test drive it: ShellGame resets
// the shared constants, boots the host on a scene file and runs one frame, after which time moves
// only through Frame and the calls built on it. Taps are queued as pointer input and handled by
// those frames. Parsed assets sit in one GameData shared by the games of the program, while the
// engine and host are new for each ShellGame.
inline std::string FixtureMissionScene() {
  return std::string(NUDGE_FIXTURES_DIR) + "/missions/Main.json";
}

// The registry and the assets live as long as the test program: templates parse once.
struct GameData {
  eng::ComponentRegistry registry;
  // Built on a reference to the registry, so it is declared after it and destroyed before it.
  std::unique_ptr<eng::Resources> resources;
  GameData() {
    eng::RegisterEngineComponents(registry);
    NudgeHost().RegisterComponents(registry);
    resources = std::make_unique<eng::Resources>(registry);
  }
  static GameData& Get() {
    static GameData data;
    return data;
  }
};

class ShellGame {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit ShellGame(std::string scene = FixtureMissionScene(), eng::Services services = {},
                     bool dev = false)
      : engine(eng::EngineConfig{}, std::move(services)) {
    // AppConst is static and would carry an earlier test's changes into this boot, so it is reset
    // first.
    AppConst::Reset();
    eng::GameBoot boot;
    boot.resources = GameData::Get().resources.get();
    boot.sceneFile = std::move(scene);
    boot.scripted = true;
    boot.dev = dev;
    // The result is kept, not asserted, so a test that depends on the boot has to check it.
    booted = host.Boot(engine, boot);
    Frame();
  }
  // The destructor body runs before the members go, so the host shuts down while the engine still
  // exists.
  ~ShellGame() { host.Shutdown(); }

  void Frame() { engine.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Whole frames covering `seconds` (rounded up, as scripts do).
  void Wait(float seconds) {
    // Adding 0.999 rounds up without letting float error add a frame: 0.1 s is 6.0 frames and
    // stays 6, while 0.72 s is 43.2 and becomes 44.
    const int frames = static_cast<int>(seconds * 60.0f + 0.999f);
    Frames(frames);
  }

  GameManager& Game() const { return *GameManager::Instance; }
  UIRoot& Overlay() const { return *UIRoot::Instance; }
  WindowManager& Windows() const { return *WindowManager::Instance; }
  // Null when no mission is loaded.
  MissionBase* Mission() const { return MissionManager::Instance->m_MissionNow.Get(); }
  eng::Node* MissionNode(const std::string& name) const {
    return Mission() != nullptr ? Mission()->GetNode().FindDescendant(name) : nullptr;
  }
  bool WindowOpen(WindowName name) const {
    const WindowBase* window = Windows().FindWindow(name);
    // A window that exists but sits under an inactive parent counts as closed.
    return window != nullptr && window->GetNode().ActiveInHierarchy();
  }

  eng::Vec2 CentreOf(const eng::Node& node) const {
    const eng::Canvas* canvas = eng::Canvas::Main(const_cast<eng::Engine&>(engine).GetScene());
    return canvas->LocalPointToScreen(node.Rect(), node.Rect().LocalRect().Center());
  }
  // Press and release go into separate frames, so a tap also moves the game on by two frames,
  // about 0.033 s.
  void TapAt(eng::Vec2 screen) {
    engine.GetInput().QueuePointerDown(screen);
    Frame();
    engine.GetInput().QueuePointerUp(screen);
    Frame();
  }
  void Tap(const eng::Node& node) { TapAt(CentreOf(node)); }

  // The cast is unchecked: a test that passes its own audio service must make it a RecordingAudio
  // before calling this.
  eng::RecordingAudio& Audio() { return static_cast<eng::RecordingAudio&>(engine.Audio()); }
  eng::RecordingAnalytics& Analytics() {
    return static_cast<eng::RecordingAnalytics&>(engine.GetAnalytics());
  }
  eng::RecordingUrlOpener& Urls() { return static_cast<eng::RecordingUrlOpener&>(engine.Urls()); }

  eng::Engine engine;
  NudgeHost host;
  bool booted = false;
};

// Clips played since the last call, effects and music alike.
inline size_t CountPlayed(const std::vector<std::string>& played, const std::string& clip) {
  size_t n = 0;
  for (const std::string& p : played) n += p == clip ? 1 : 0;
  return n;
}

}  // namespace nudge::test
