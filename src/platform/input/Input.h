// The primary pointer, its event routing into the scene, and the device
// (acceleration, pause/resume). Backends and the scenario driver queue raw
// pointer input; DispatchEvents turns it into press, release, click and drag
// events on the topmost hit-testable graphic, bubbling to the nearest ancestor
// that handles each event.
//
// Routing, one pointer:
// - A press raycasts once; the topmost hit-testable graphic decides everything
//   that follows. Each event goes to the nearest active, enabled component (on
//   the graphic's node first, in component order, then up the ancestors) whose
//   HandledPointerEvents() includes it. A graphic with no such component above
//   it swallows the press: nothing below it gets anything.
// - Press: OnPointerDown. Release: OnPointerUp on the press's up handler, then
//   OnPointerClick if the graphic under the release leads to the same click
//   handler and no drag began.
// - Drag: once the pointer is kDragThresholdPixels or more from the press
//   position and a drag handler (any of the drag events) exists up the chain:
//   OnBeginDrag (pressPosition = where the press began), then OnDrag for that
//   move and each later one (delta = since the previous pointer event), and
//   OnEndDrag on release. A drag cancels the pending click. Movement before the
//   drag begins reaches no handler.
// - Targets are held by handle: a handler may destroy or deactivate anything,
//   and later events of the press skip targets that are gone or inactive.
// A move without a press only updates the position (a mouse hovering). A press
// while pressed ends the first press without a click; a release without a press
// and positions that are not finite numbers are logged and dropped.
// A pointer overlay (the immediate-mode GUI) hears every event first and may keep
// a press, with its drag and release, away from the scene.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/PointerEvent.h"

namespace eng {

class Engine;
class Component;
class Node;
class Raycaster;

// Something drawn above the whole scene that sees the pointer first.
class PointerOverlay {
 public:
  enum class Phase { Down, Move, Up };
  virtual ~PointerOverlay() = default;
  // Asked for each press before the scene is hit-tested: true keeps this press, its
  // drag and its release from every scene object.
  virtual bool CapturesPress(Vec2 screen) = 0;
  // Every raw pointer event as it is routed, captured or not.
  virtual void OnPointerEvent(Phase phase, Vec2 screen) = 0;
};

class Input {
 public:
  static constexpr float kDragThresholdPixels = 10.0f;
  // Beyond this many queued events in one frame, consecutive moves merge.
  static constexpr size_t kMaxQueuedEvents = 256;

  explicit Input(Engine& engine);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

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
  // True between a drag's begin and its end.
  bool Dragging() const { return m_Dragging; }
  // True while the current press belongs to the pointer overlay.
  bool PressCaptured() const { return m_PressCaptured; }

  // At most one overlay; null removes it.
  void SetPointerOverlay(PointerOverlay* overlay) { m_Overlay = overlay; }

  // The developer key (the console's show/hide), pressed on the keyboard; seen
  // for exactly the frame whose DispatchEvents follows the press.
  void QueueConsoleKey() { m_ConsoleKeyQueued = true; }
  bool ConsoleKeyPressedThisFrame() const { return m_ConsoleKeyThisFrame; }

  // Device acceleration in g, gravity included (upright portrait: 0, -1, 0).
  void SetAcceleration(Vec3 g);
  // A jerk added to the acceleration for exactly one physics step.
  void Shake(Vec3 jerk);
  // Engine phase: samples the acceleration for the coming physics step.
  void BeginPhysicsStep();
  Vec3 Acceleration() const;

 private:
  enum class EventType { Down, Move, Up };
  struct RawEvent {
    EventType type;
    Vec2 position;
  };

  static PointerOverlay::Phase OverlayPhase(EventType type);
  void Queue(EventType type, Vec2 screen);
  void Press(Vec2 screen);
  void Move(Vec2 screen);
  void Release(Vec2 screen, bool allowClick);
  void Deliver(const Handle<Component>& target, PointerEventKind kind);
  Node* TopmostGraphicAt(Vec2 screen);
  void ClearPress();

  Engine& m_Engine;
  std::unique_ptr<Raycaster> m_Raycaster;
  std::vector<RawEvent> m_Queue;
  std::vector<RawEvent> m_Processing;
  bool m_Dispatching = false;

  bool m_PressedThisFrame = false;
  bool m_ConsoleKeyQueued = false;
  bool m_ConsoleKeyThisFrame = false;
  bool m_Held = false;
  bool m_Dragging = false;
  bool m_PressCaptured = false;
  PointerOverlay* m_Overlay = nullptr;
  Vec2 m_Position;
  Vec2 m_PressPosition;
  Vec2 m_Delta;
  Handle<Node> m_PressedGraphic;
  Handle<Component> m_UpTarget;
  Handle<Component> m_ClickTarget;
  Handle<Component> m_DragTarget;

  Vec3 m_BaseAcceleration{0.0f, -1.0f, 0.0f};
  Vec3 m_PendingJerk;
  Vec3 m_StepAcceleration{0.0f, -1.0f, 0.0f};
};

}  // namespace eng
