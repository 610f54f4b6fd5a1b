// The primary pointer, its event routing into the scene, and the device
// (acceleration, pause/resume). Backends and the scenario driver queue raw
// pointer input; DispatchEvents turns it into press, release, click and drag
// events on the topmost hit-testable graphic, bubbling to the nearest ancestor
// that handles each event.
#pragma once

#include "platform/core/Math.h"

namespace eng {

class Engine;

class Input {
 public:
  explicit Input(Engine& engine);
  ~Input();

  // Raw pointer input in screen pixels (origin bottom-left, Y up).
  void QueuePointerDown(Vec2 screen);
  void QueuePointerMove(Vec2 screen);
  void QueuePointerUp(Vec2 screen);

  // Engine phase: routes the queued pointer input.
  void DispatchEvents();

  bool PointerPressedThisFrame() const;
  bool PointerHeld() const;
  // The last known pointer position, kept after release.
  Vec2 PointerPosition() const;

  // Device acceleration in g, gravity included (upright portrait: 0, -1, 0).
  void SetAcceleration(Vec3 g);
  // A jerk added to the acceleration for exactly one physics step.
  void Shake(Vec3 jerk);
  // Engine phase: samples the acceleration for the coming physics step.
  void BeginPhysicsStep();
  Vec3 Acceleration() const;

 private:
  Engine& m_Engine;
};

}  // namespace eng
