/*
 * Turns queued raw pointer events into handler calls on scene components, and blends device
 * acceleration with shakes for physics. DispatchEvents takes the whole queue, shows each event to
 * the overlay, then runs Press, Move or Release. Press picks the targets for the entire gesture;
 * Move and Release reuse them through Deliver, and Release clears them. The acceleration calls
 * share no state with the pointer: Shake collects jerk until BeginPhysicsStep uses it up.
 */
#include "platform/input/Input.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/scene/Raycaster.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// A component that handles just one of the three drag events can still be the drag target; Deliver
// filters out the kinds it lacks.
constexpr uint32_t kAnyDrag = kBeginDrag | kDrag | kEndDrag;

bool IsFinite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The nearest active, enabled component at or above `node` that handles any of `kinds`.
Component* FindHandler(Node* node, uint32_t kinds) {
  // An inactive or disabled component does not end the search, and a null node simply yields no
  // handler.
  for (Node* n = node; n != nullptr; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      if ((c->HandledPointerEvents() & kinds) != 0 && c->IsActiveAndEnabled()) return c.get();
    }
  }
  return nullptr;
}

}  // namespace

Input::Input(Engine& engine) : m_Engine(engine), m_Raycaster(std::make_unique<Raycaster>()) {}
Input::~Input() = default;

PointerOverlay::Phase Input::OverlayPhase(EventType type) {
  switch (type) {
    case EventType::Down:
      return PointerOverlay::Phase::Down;
    case EventType::Move:
      return PointerOverlay::Phase::Move;
    case EventType::Up:
      return PointerOverlay::Phase::Up;
  }
  return PointerOverlay::Phase::Move;
}

void Input::QueuePointerDown(Vec2 screen) { Queue(EventType::Down, screen); }
void Input::QueuePointerMove(Vec2 screen) { Queue(EventType::Move, screen); }
void Input::QueuePointerUp(Vec2 screen) { Queue(EventType::Up, screen); }

void Input::Queue(EventType type, Vec2 screen) {
  if (!IsFinite(screen)) {
    Log::Error("Pointer event at a position that is not a number was dropped");
    return;
  }
  if (m_Queue.size() >= kMaxQueuedEvents) {
    // A flood of moves keeps its end point; the summed deltas stay the same.
    if (type == EventType::Move && m_Queue.back().type == EventType::Move) {
      m_Queue.back().position = screen;
      return;
    }
    // From 256 events on, presses, releases and a move that follows either are still appended, so
    // that clicks survive a flood; at 1024 these are dropped too.
    if (m_Queue.size() >= kMaxQueuedEvents * 4) {
      Log::Error("Pointer event queue is full; event dropped");
      return;
    }
  }
  m_Queue.push_back({type, screen});
}

void Input::DispatchEvents() {
  // A nested call would swap and clear m_Processing while the loop below is still walking it.
  if (m_Dispatching) {
    Log::Error("Input::DispatchEvents called from inside a pointer handler; ignored");
    return;
  }
  m_Dispatching = true;
  m_PressedThisFrame = false;
  m_ConsoleKeyThisFrame = m_ConsoleKeyQueued;
  m_ConsoleKeyQueued = false;
  // Events that handlers queue now are routed next frame.
  m_Processing.swap(m_Queue);
  for (const RawEvent& event : m_Processing) {
    // The overlay hears a press before Press asks it whether to capture that press.
    if (m_Overlay != nullptr) m_Overlay->OnPointerEvent(OverlayPhase(event.type), event.position);
    switch (event.type) {
      case EventType::Down:
        Press(event.position);
        break;
      case EventType::Move:
        Move(event.position);
        break;
      case EventType::Up:
        Release(event.position, true);
        break;
    }
  }
  // The next dispatch swaps this vector back into m_Queue, so leftovers would be routed a second
  // time.
  m_Processing.clear();
  m_Dispatching = false;
}

Node* Input::TopmostGraphicAt(Vec2 screen) {
  Graphic* graphic = m_Raycaster->RaycastTopmost(m_Engine.GetScene(), screen);
  return graphic != nullptr ? &graphic->GetNode() : nullptr;
}

void Input::Press(Vec2 screen) {
  if (m_Held) {
    Log::Warning("Pointer pressed again without a release; the earlier press ends without a click");
    // Releasing at the old position causes no extra move; the up and end-drag handlers still run,
    // so the first press is closed properly.
    Release(m_Position, false);
  }
  m_Held = true;
  m_PressedThisFrame = true;
  m_Dragging = false;
  m_Position = screen;
  m_PressPosition = screen;
  m_Delta = {};
  // A captured press has no scene targets, so its drag and release reach nothing either.
  m_PressCaptured = m_Overlay != nullptr && m_Overlay->CapturesPress(screen);
  Node* graphic = m_PressCaptured ? nullptr : TopmostGraphicAt(screen);
  m_PressedGraphic = graphic;
  // Every target of this press is chosen now, before any handler can change the scene.
  Handle<Component> downTarget = FindHandler(graphic, kPointerDown);
  m_UpTarget = FindHandler(graphic, kPointerUp);
  m_ClickTarget = FindHandler(graphic, kPointerClick);
  m_DragTarget = FindHandler(graphic, kAnyDrag);
  Deliver(downTarget, kPointerDown);
}

void Input::Move(Vec2 screen) {
  m_Delta = screen - m_Position;
  m_Position = screen;
  if (!m_Held) return;
  if (!m_Dragging && m_DragTarget) {
    // Distance is taken from the press, not the last event: pressed at (100, 100), a move to (106,
    // 108) is exactly 10 pixels away and starts the drag, while (104, 104) does not.
    if ((screen - m_PressPosition).Length() < kDragThresholdPixels) return;
    m_Dragging = true;
    Deliver(m_DragTarget, kBeginDrag);
  }
  if (m_Dragging) Deliver(m_DragTarget, kDrag);
}

void Input::Release(Vec2 screen, bool allowClick) {
  if (!m_Held) {
    Log::Warning("Pointer released without a press; ignored");
    m_Position = screen;
    return;
  }
  // A release somewhere new counts as a move first. Pressed at (50, 50) and lifted at (80, 50), it
  // can begin a drag here, which then rules out the click.
  if (!(screen == m_Position)) Move(screen);
  m_Delta = {};
  // What lies under the finger is judged as it lifts, before the up handler changes anything.
  const bool clicks = allowClick && !m_Dragging && m_ClickTarget &&
                      FindHandler(TopmostGraphicAt(screen), kPointerClick) == m_ClickTarget.Get();
  // Cleared before the handlers run, so PointerHeld() is already false inside them.
  m_Held = false;
  Deliver(m_UpTarget, kPointerUp);
  if (clicks) Deliver(m_ClickTarget, kPointerClick);
  // m_Dragging stays set until ClearPress, so the up and end-drag handlers both see data.dragging
  // as true after a drag.
  if (m_Dragging) Deliver(m_DragTarget, kEndDrag);
  ClearPress();
}

void Input::ClearPress() {
  m_Dragging = false;
  m_PressCaptured = false;
  m_PressedGraphic.Reset();
  m_UpTarget.Reset();
  m_ClickTarget.Reset();
  m_DragTarget.Reset();
}

// Checks the target anew for each event, because an earlier handler of the same press may have
// destroyed or disabled it.
void Input::Deliver(const Handle<Component>& target, PointerEventKind kind) {
  Component* component = target.Get();
  if (component == nullptr || !component->IsActiveAndEnabled()) return;
  if ((component->HandledPointerEvents() & kind) == 0) return;
  PointerEventData data;
  data.position = m_Position;
  data.pressPosition = m_PressPosition;
  data.delta = m_Delta;
  data.pressedGraphic = m_PressedGraphic.Get();
  data.dragging = m_Dragging;
  switch (kind) {
    case kPointerDown:
      component->OnPointerDown(data);
      break;
    case kPointerUp:
      component->OnPointerUp(data);
      break;
    case kPointerClick:
      component->OnPointerClick(data);
      break;
    case kBeginDrag:
      component->OnBeginDrag(data);
      break;
    case kDrag:
      component->OnDrag(data);
      break;
    case kEndDrag:
      component->OnEndDrag(data);
      break;
  }
}

// Stays true until the next dispatch, even when the release came in the same batch and
// PointerHeld() is already false.
bool Input::PointerPressedThisFrame() const { return m_PressedThisFrame; }
bool Input::PointerHeld() const { return m_Held; }
Vec2 Input::PointerPosition() const { return m_Position; }

void Input::SetAcceleration(Vec3 g) {
  if (!IsFinite(g)) {
    Log::Error("Device acceleration that is not a number was ignored");
    return;
  }
  m_BaseAcceleration = g;
  // Also replaces the current sample, so Acceleration() shows the new value without waiting for a
  // physics step.
  m_StepAcceleration = g;
}

void Input::Shake(Vec3 jerk) {
  if (!IsFinite(jerk)) {
    Log::Error("Device shake that is not a number was ignored");
    return;
  }
  m_PendingJerk += jerk;
}

void Input::BeginPhysicsStep() {
  // With base (0, -1, 0) and a jerk of (2, 0, 0), this step samples (2, -1, 0) and the next one
  // (0, -1, 0) again. Several shakes before one step add up.
  m_StepAcceleration = m_BaseAcceleration + m_PendingJerk;
  m_PendingJerk = {};
}

Vec3 Input::Acceleration() const { return m_StepAcceleration; }

}  // namespace eng
