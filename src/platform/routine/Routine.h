// Timed routines: logic that runs across frames, owned by a component.
//
// A routine is a step function. Each call does one step and returns what to wait
// for before the next call: a frame, some seconds of game time, a condition, or
// Done. The first step runs inside StartRoutine; later steps run in the routine
// phase of a later frame, never in the frame of the previous step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace eng {

class Component;
class Clock;

struct Wait {
  enum class Kind { NextFrame, Seconds, Until, Done };
  Kind kind = Kind::Done;
  float seconds = 0.0f;
  std::function<bool()> until;

  static Wait NextFrame() { return {Kind::NextFrame, 0.0f, {}}; }
  static Wait Seconds(float s) { return {Kind::Seconds, s, {}}; }
  static Wait Until(std::function<bool()> condition) { return {Kind::Until, 0.0f, std::move(condition)}; }
  static Wait Done() { return {Kind::Done, 0.0f, {}}; }
};

class Routine {
 public:
  using Step = std::function<Wait()>;
  explicit Routine(Step step) : m_Step(std::move(step)) {}

  // Waits `seconds`, then runs `action` once.
  static Routine After(float seconds, std::function<void()> action);
  // Waits one frame, then runs `action` once.
  static Routine NextFrame(std::function<void()> action);
  // Runs `action` at once and then every `interval` seconds, for ever.
  static Routine Every(float interval, std::function<void()> action);
  // Runs the steps in order; each returns what to wait for before the next one.
  static Routine Steps(std::vector<Step> steps);

  Step& StepFunction() { return m_Step; }

 private:
  Step m_Step;
};

struct RoutineHandle {
  uint64_t id = 0;
  bool Valid() const { return id != 0; }
};

class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock) : m_Clock(clock) {}

  RoutineHandle Start(Component& owner, Routine routine, const std::string& name);
  void Stop(const RoutineHandle& handle);
  void StopNamed(const Component& owner, const std::string& name);
  void StopAllOf(const Component& owner);
  bool IsRunning(const RoutineHandle& handle) const;
  size_t RunningCount() const;

  // Resumes every routine whose wait is over, in start order.
  void StepAll();
  void Clear() { m_Routines.clear(); }

 private:
  struct Running {
    uint64_t id;
    Handle<Component> owner;
    std::string name;
    Routine::Step step;
    Wait wait;
    double resumeAt;
    uint64_t lastFrame;
    bool stopped;
  };
  void Apply(Running& r, Wait wait);

  const Clock& m_Clock;
  std::vector<Running> m_Routines;
  uint64_t m_NextId = 1;
};

}  // namespace eng
