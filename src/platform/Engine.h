// The running engine: the scene, the clock, routines, tweens, input and the
// services, advanced one frame at a time by the app's loop.
//
// One frame, in order:
//   1. clock advance, HTTP answers handed over
//   2. pending Start steps
//   3. physics steps of 0.02 s (zero or more), each reading the device
//   4. queued pointer events routed to the scene
//   5. pending Start steps (objects activated by input), then Update
//   6. timed routines
//   7. tweens
//   8. layout, then the immediate-mode GUI pass
//   9. destroyed nodes freed
// The app builds the draw list, appends the GUI layer (GetGui().AppendTo) and
// presents it after Frame returns.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/routine/Routine.h"
#include "platform/services/Services.h"

namespace eng {

class Gui;
class Scene;
class TweenManager;
class Input;
class TextMeasurer;

struct EngineConfig {
  // The screen in pixels; the layout is always 640 units wide.
  Vec2 screenSize{640.0f, 1136.0f};
  uint64_t seed = 1;
  std::string language = "en";  // BCP 47 tag of the device language.
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {}, Services services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void Frame(float deltaSeconds);

  Scene& GetScene() { return *m_Scene; }
  Clock& GetClock() { return m_Clock; }
  const Clock& GetClock() const { return m_Clock; }
  RoutineRunner& Routines() { return m_Routines; }
  TweenManager& Tweens() { return *m_Tweens; }
  Input& GetInput() { return *m_Input; }
  // The immediate-mode GUI that components draw with in OnGUI; the app appends its
  // layer after the scene's draw list.
  Gui& GetGui() { return *m_Gui; }
  Random& GetRandom() { return m_Random; }
  const EngineConfig& Config() const { return m_Config; }
  void SetScreenSize(Vec2 pixels) { m_Config.screenSize = pixels; }
  void SetLanguage(std::string language) { m_Config.language = std::move(language); }

  Services& GetServices() { return m_Services; }
  Store& GetStore() { return *m_Services.store; }
  AudioDevice& Audio() { return *m_Services.audio; }
  HttpClient& Http() { return *m_Services.http; }
  Analytics& GetAnalytics() { return *m_Services.analytics; }
  UrlOpener& Urls() { return *m_Services.urls; }

  // Set by the backend; labels ask it for their preferred size.
  const TextMeasurer& GetTextMeasurer() const { return *m_TextMeasurer; }
  void SetTextMeasurer(const TextMeasurer* measurer);

  // Sends app pause or resume to every active component.
  void SendApplicationPause(bool paused);

 private:
  EngineConfig m_Config;
  Services m_Services;
  Clock m_Clock;
  Random m_Random;
  RoutineRunner m_Routines;
  std::unique_ptr<Scene> m_Scene;
  std::unique_ptr<TweenManager> m_Tweens;
  std::unique_ptr<Input> m_Input;
  std::unique_ptr<Gui> m_Gui;  // After the input: it registers there as the pointer overlay.
  std::unique_ptr<TextMeasurer> m_DefaultMeasurer;
  const TextMeasurer* m_TextMeasurer = nullptr;
  float m_PhysicsAccumulator = 0.0f;
};

}  // namespace eng
