// The game-wide scheduler: delayed actions and named routines that run on the
// game's root object, so they outlive the mission or window that started them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace nudge {

class CoroutineManager final : public eng::Component {
 public:
  using Task = std::function<void()>;

  static inline CoroutineManager* Instance = nullptr;

  ~CoroutineManager() override;
  const char* ClassName() const override { return "CoroutineManager"; }

  void Init();

  // Stops any routine recorded under `name`, then starts `action` and records it.
  void AddCoroutine(const std::string& name, eng::Routine action);
  // Stops and forgets the routine recorded under `name`; nothing when there is none.
  void RemoveCoroutine(const std::string& name);

  // Runs `Action` once on the next frame. Any number waits exactly one frame.
  void DelayStart(int Frame, Task Action);
  // Runs `Action` once, in the first frame at or after `Time` seconds of game time
  // from now; never inside this call, even for 0.
  void DelayStart(float Time, Task Action);
  void DelayStart(double Time, Task Action) {
    DelayStart(static_cast<float>(Time), std::move(Action));
  }

  // The routine bodies behind the two DelayStart forms.
  static eng::Routine Delay(int Frame, Task Action);
  static eng::Routine Delay(float Time, Task Action);

  std::map<std::string, eng::RoutineHandle> m_Coroutines;

 protected:
  void OnDestroy() override;
};

}  // namespace nudge
