#include "game/CoroutineManager.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace nudge {

CoroutineManager::~CoroutineManager() {
  if (Instance == this) Instance = nullptr;
}

void CoroutineManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CoroutineManager::Init() { Instance = this; }

void CoroutineManager::AddCoroutine(const std::string& name, eng::Routine action) {
  RemoveCoroutine(name);
  m_Coroutines[name] = StartRoutine(std::move(action), name);
}

void CoroutineManager::RemoveCoroutine(const std::string& name) {
  auto it = m_Coroutines.find(name);
  if (it == m_Coroutines.end()) return;
  StopRoutine(it->second);
  m_Coroutines.erase(it);
}

eng::Routine CoroutineManager::Delay(int /*Frame*/, Task Action) {
  // The engine resumes a routine that waits for a plain number on the next frame.
  return eng::Routine::NextFrame(std::move(Action));
}

eng::Routine CoroutineManager::Delay(float Time, Task Action) {
  // A wait that is not a time at all would never end and the action would be lost.
  if (!std::isfinite(Time) || Time < 0.0f) {
    eng::Log::Warning("Delayed action asked to wait " + std::to_string(Time) +
                      " s; it runs on the next frame");
    Time = 0.0f;
  }
  return eng::Routine::After(Time, std::move(Action));
}

void CoroutineManager::DelayStart(int Frame, Task Action) {
  if (!Action) return;
  StartRoutine(Delay(Frame, std::move(Action)));
}

void CoroutineManager::DelayStart(float Time, Task Action) {
  if (!Action) return;
  StartRoutine(Delay(Time, std::move(Action)));
}

}  // namespace nudge
