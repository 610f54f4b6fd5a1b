// A component: the behaviour and data that a scene node carries.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/PointerEvent.h"

namespace eng {

class Node;
class RectTransform;
class Scene;
class Engine;
class Routine;
struct RoutineHandle;

class Component : public Object {
 public:
  ~Component() override = default;

  Node& GetNode() const { return *m_Node; }
  RectTransform& Rect() const;
  Scene& GetScene() const;
  Engine& GetEngine() const;

  bool Enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // The registered class name (templates and the scenario driver use it).
  virtual const char* ClassName() const = 0;

  // Timed routines owned by this component; they stop when it is disabled,
  // deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine, const std::string& name = {});
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutines(const std::string& name);
  void StopAllRoutines();

  // Pointer events this component handles (a mask of PointerEventKind).
  virtual uint32_t HandledPointerEvents() const { return 0; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}

 protected:
  // Runs once, before the first frame step after the component first became
  // active and enabled (never inside the call that activated it).
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Once per frame while active and enabled; read the frame time from the clock.
  virtual void Update() {}
  // Once per physics step (fixed length) while active and enabled.
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The immediate-mode GUI pass, once per frame after layout.
  virtual void OnGUI() {}
  // Called during layout, parents before children.
  virtual void OnLayout() {}

 private:
  friend class Node;
  friend class Scene;

  Node* m_Node = nullptr;
  bool m_Enabled = true;
  bool m_Started = false;
  bool m_StartQueued = false;
  bool m_EnabledCalled = false;  // OnEnable ran and OnDisable has not yet.
};

}  // namespace eng
