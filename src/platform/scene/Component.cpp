/*
 * Forwards a component's requests to the scene and engine it reaches through its node. The
 * accessors and the stop methods dereference m_Node unchecked, so they need a component that is
 * attached to a node.
 */
#include "platform/scene/Component.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng {

RectTransform& Component::Rect() const { return m_Node->Rect(); }
Scene& Component::GetScene() const { return m_Node->GetScene(); }
Engine& Component::GetEngine() const { return m_Node->GetScene().GetEngine(); }

// The flag is stored before the scene is told, so callbacks see the new state. On an inactive node
// only the flag changes.
void Component::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  if (m_Node == nullptr || !m_Node->ActiveInHierarchy()) return;
  if (enabled) {
    GetScene().EnableComponent(*this);
  } else {
    GetScene().DisableComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return m_Enabled && m_Node != nullptr && m_Node->ActiveInHierarchy() && !IsDestroyed();
}

RoutineHandle Component::StartRoutine(Routine routine, const std::string& name) {
  // The null test must precede ActiveInHierarchy. A refused start logs a warning and returns a
  // default handle, and the routine never reaches the scheduler.
  if (IsDestroyed() || m_Node == nullptr || !m_Node->ActiveInHierarchy()) {
    Log::Warning(std::string("Routine '") + name + "' not started: " + ClassName() + " on '" +
                 (m_Node ? m_Node->Path() : std::string("?")) + "' is inactive");
    return {};
  }
  return GetEngine().Routines().Start(*this, std::move(routine), name);
}

void Component::StopRoutine(const RoutineHandle& handle) { GetEngine().Routines().Stop(handle); }

void Component::StopRoutines(const std::string& name) {
  GetEngine().Routines().StopNamed(*this, name);
}

void Component::StopAllRoutines() { GetEngine().Routines().StopAllOf(*this); }

}  // namespace eng
