/*
 * Owns the engine's subsystems and advances them frame by frame. The constructor fills the empty
 * service slots first, then builds the scene, tweens, input and GUI, which are handed the engine
 * itself. Frame passes one time step through them in a fixed order, so what input or Update
 * changes reaches the tweens and layout of the same frame.
 */
#include "platform/Engine.h"

#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextMeasurer.h"
#include "platform/services/Recording.h"
#include "platform/tween/TweenManager.h"

namespace eng {

// The seed is read from m_Config, not from the moved-from parameter, so m_Config must stay
// declared before m_Random, and m_Clock before m_Routines.
Engine::Engine(EngineConfig config, Services services)
    : m_Config(std::move(config)), m_Services(std::move(services)), m_Random(m_Config.seed),
      m_Routines(m_Clock) {
  // Whatever the app does not provide is the recording stand-in of headless runs.
  if (!m_Services.store) m_Services.store = std::make_unique<MemoryStore>();
  if (!m_Services.audio) m_Services.audio = std::make_unique<RecordingAudio>();
  if (!m_Services.http) m_Services.http = std::make_unique<OfflineHttpClient>();
  if (!m_Services.analytics) m_Services.analytics = std::make_unique<RecordingAnalytics>();
  if (!m_Services.urls) m_Services.urls = std::make_unique<RecordingUrlOpener>();
  m_DefaultMeasurer = MakeApproximateTextMeasurer();
  m_TextMeasurer = m_DefaultMeasurer.get();
  m_Scene = std::make_unique<Scene>(this);
  m_Tweens = std::make_unique<TweenManager>(*this);
  m_Input = std::make_unique<Input>(*this);
  m_Gui = std::make_unique<Gui>(*this);
}

Engine::~Engine() {
  // Tweens and routines refer to scene objects: drop them before the scene.
  m_Tweens.reset();
  m_Routines.Clear();
  m_Scene.reset();
}

// Null brings back the approximate measurer. The pointer is not owned, so a measurer must outlive
// its use here.
void Engine::SetTextMeasurer(const TextMeasurer* measurer) {
  m_TextMeasurer = measurer != nullptr ? measurer : m_DefaultMeasurer.get();
}

void Engine::Frame(float deltaSeconds) {
  m_Clock.Advance(deltaSeconds);
  m_Services.http->Pump();
  m_Scene->RunPendingStarts();

  m_PhysicsAccumulator += deltaSeconds;
  // The remainder carries over: frames of 1/60 s give no step in the first and one in each of the
  // next five. The small margin lets a sum that rounding left just under 0.02 still count.
  while (m_PhysicsAccumulator + 1e-6f >= Clock::kFixedStep) {
    m_PhysicsAccumulator -= Clock::kFixedStep;
    m_Input->BeginPhysicsStep();
    m_Scene->RunFixedUpdate();
  }

  m_Input->DispatchEvents();
  m_Scene->RunPendingStarts();
  m_Scene->RunUpdate();
  m_Routines.StepAll();
  m_Tweens->Update(deltaSeconds);
  m_Scene->RunLayout();
  m_Gui->BeginFrame();
  m_Scene->RunGUI();
  m_Gui->EndFrame();
  m_Scene->FlushDestroyed();
}

void Engine::SendApplicationPause(bool paused) { m_Scene->SendApplicationPause(paused); }

}  // namespace eng
