/*
 * Runs step functions over many frames, each step returning a Wait that says when the next is due.
 * The factories build such functions from simple actions, and RoutineRunner runs the first step at
 * once in Start, then the later ones from StepAll. Stopping only marks an entry; StepAll removes
 * marked entries at the end of its pass, so its indices hold while steps run. A routine also ends
 * when its owner is gone.
 */
#include "platform/routine/Routine.h"

#include <algorithm>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/scene/Component.h"

namespace eng {

namespace {
// A tolerance for waits so that 60 frames of 1/60 s count as one second.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Routine Routine::After(float seconds, std::function<void()> action) {
  return Steps({[seconds] { return Wait::Seconds(seconds); },
                [action = std::move(action)] {
                  action();
                  return Wait::Done();
                }});
}

Routine Routine::NextFrame(std::function<void()> action) {
  return Steps({[] { return Wait::NextFrame(); },
                [action = std::move(action)] {
                  action();
                  return Wait::Done();
                }});
}

// The action runs first, at once on Start, and then after each wait. The interval counts from the
// time of the latest run, so with 0.25 s a run at 0.26 makes the next one due at 0.51.
Routine Routine::Every(float interval, std::function<void()> action) {
  return Routine([interval, action = std::move(action)] {
    action();
    return Wait::Seconds(interval);
  });
}

Routine Routine::Steps(std::vector<Step> steps) {
  auto list = std::make_shared<std::vector<Step>>(std::move(steps));
  // Shared, like the list, so that copies of the std::function continue from one position instead
  // of each starting again at 0.
  auto next = std::make_shared<size_t>(0);
  return Routine([list, next]() -> Wait {
    while (*next < list->size()) {
      // The position moves on before the step runs, so a step that waits is not repeated on
      // resuming. With After(2, action), the first call returns the two-second wait and the second
      // runs the action and ends with Done.
      Wait w = (*list)[(*next)++]();
      if (w.kind != Wait::Kind::Done) return w;
      if (*next >= list->size()) break;
      // A step that returns Done moves straight on to the next one.
    }
    return Wait::Done();
  });
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine, const std::string& name) {
  const uint64_t id = m_NextId++;
  Running r{id,  Handle<Component>(&owner), name, std::move(routine.StepFunction()), Wait::Done(),
            0.0, m_Clock.FrameCount(),      false};
  // The first step runs at once, as part of the call that started the routine.
  Routine::Step step = std::move(r.step);
  Wait first = step();
  r.step = std::move(step);
  // A routine that is done after one step, or whose first step destroyed the owner, never enters
  // m_Routines; its handle then simply reports as not running.
  if (first.kind == Wait::Kind::Done || !r.owner) return {id};
  Apply(r, std::move(first));
  m_Routines.push_back(std::move(r));
  return {id};
}

// Times the wait from now, after the step has run. Both callers deal with Done beforehand. The
// stored frame number keeps StepAll from resuming the routine within the same frame.
void RoutineRunner::Apply(Running& r, Wait wait) {
  r.lastFrame = m_Clock.FrameCount();
  r.resumeAt = m_Clock.Time() + static_cast<double>(wait.seconds);
  r.wait = std::move(wait);
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  for (auto& r : m_Routines) {
    if (r.id == handle.id) r.stopped = true;
  }
}

void RoutineRunner::StopNamed(const Component& owner, const std::string& name) {
  for (auto& r : m_Routines) {
    if (r.owner == &owner && r.name == name) r.stopped = true;
  }
}

void RoutineRunner::StopAllOf(const Component& owner) {
  for (auto& r : m_Routines) {
    if (r.owner == &owner) r.stopped = true;
  }
}

bool RoutineRunner::IsRunning(const RoutineHandle& handle) const {
  return std::any_of(m_Routines.begin(), m_Routines.end(),
                     [&](const Running& r) { return r.id == handle.id && !r.stopped && r.owner; });
}

size_t RoutineRunner::RunningCount() const {
  return static_cast<size_t>(std::count_if(m_Routines.begin(), m_Routines.end(),
                                           [](const Running& r) { return !r.stopped && r.owner; }));
}

void RoutineRunner::StepAll() {
  const uint64_t frame = m_Clock.FrameCount();
  const double now = m_Clock.Time();
  // Routines started during this pass are appended and wait for a later frame.
  const size_t count = m_Routines.size();
  for (size_t i = 0; i < count; ++i) {
    Running& r = m_Routines[i];
    if (r.stopped || !r.owner) {
      r.stopped = true;
      continue;
    }
    // A routine started in frame 10 before this pass has lastFrame 10 and is first resumed in
    // frame 11.
    if (frame <= r.lastFrame) continue;
    bool ready = false;
    switch (r.wait.kind) {
      case Wait::Kind::NextFrame:
        ready = true;
        break;
      case Wait::Kind::Seconds:
        ready = now + kTimeEpsilon >= r.resumeAt;
        break;
      case Wait::Kind::Until:
        ready = !r.wait.until || r.wait.until();
        break;
      case Wait::Kind::Done:
        ready = false;
        r.stopped = true;
        break;
    }
    if (!ready) continue;
    // The step may start or stop routines (growing the list): work on a local copy.
    Routine::Step step = std::move(m_Routines[i].step);
    Wait next = step();
    // Looked up again because the step may have grown the vector and moved its entries, which
    // leaves r dangling.
    Running& after = m_Routines[i];
    after.step = std::move(step);
    // The step stopped its own routine, so the wait it returned is dropped.
    if (after.stopped) continue;
    if (next.kind == Wait::Kind::Done) {
      after.stopped = true;
    } else {
      Apply(after, std::move(next));
    }
  }
  m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(),
                                  [](const Running& r) { return r.stopped; }),
                   m_Routines.end());
}

}  // namespace eng
