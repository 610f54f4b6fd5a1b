#include "platform/scene/Scene.h"

#include "platform/core/Log.h"

namespace eng {

Scene::Scene(Engine* engine) : m_Engine(engine) {
  m_Root.reset(new Node(*this, "Root"));
  m_Root->m_ActiveInHierarchy = true;
}

Scene::~Scene() = default;

Node* Scene::Find(std::string_view name) const {
  for (size_t i = 0; i < m_Root->ChildCount(); ++i) {
    if (Node* found = m_Root->Child(i)->FindDescendant(name)) return found;
  }
  return nullptr;
}

void Scene::EnableComponent(Component& component) {
  if (component.m_EnabledCalled) return;
  component.m_EnabledCalled = true;
  component.OnEnable();
  if (!component.m_Started && !component.m_StartQueued && !component.IsDestroyed()) {
    component.m_StartQueued = true;
    m_PendingStarts.emplace_back(&component);
  }
}

void Scene::DisableComponent(Component& component) {
  if (!component.m_EnabledCalled) return;
  component.m_EnabledCalled = false;
  component.OnDisable();
}

void Scene::RunPendingStarts() {
  // Start steps may activate further objects; those start in the same pass.
  constexpr int kMaxRounds = 64;
  for (int round = 0; round < kMaxRounds && !m_PendingStarts.empty(); ++round) {
    m_StartBatch.swap(m_PendingStarts);
    for (auto& handle : m_StartBatch) {
      Component* c = handle.Get();
      if (c == nullptr) continue;
      c->m_StartQueued = false;
      if (c->m_Started || !c->IsActiveAndEnabled()) continue;  // Requeued when enabled again.
      c->m_Started = true;
      c->Start();
    }
    m_StartBatch.clear();
  }
  ENG_CHECK(m_PendingStarts.empty(), "Start steps keep activating new objects");
}

void Scene::CollectActive(Node& node, std::vector<Component*>& out) {
  for (const auto& c : node.m_Components) out.push_back(c.get());
  for (const auto& child : node.m_Children) {
    if (child->m_ActiveInHierarchy) CollectActive(*child, out);
  }
}

template <class Fn>
void Scene::ForEachActiveComponent(bool startedOnly, Fn&& fn) {
  // Collect first: callbacks may change the tree. Destroyed nodes stay in memory
  // until FlushDestroyed, so the pointers stay valid for this pass. A pass
  // started from inside another pass (a pause sent from an Update) gets its own list.
  std::vector<Component*> nested;
  std::vector<Component*>& list = m_ScratchBusy ? nested : m_Scratch;
  const bool outer = !m_ScratchBusy;
  m_ScratchBusy = true;
  list.clear();
  CollectActive(*m_Root, list);
  for (Component* c : list) {
    if ((!startedOnly || c->m_Started) && c->IsActiveAndEnabled()) fn(*c);
  }
  list.clear();
  if (outer) m_ScratchBusy = false;
}

void Scene::RunFixedUpdate() {
  ForEachActiveComponent(true, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  ForEachActiveComponent(true, [](Component& c) { c.Update(); });
}

void Scene::RunLayout() {
  ForEachActiveComponent(false, [](Component& c) { c.OnLayout(); });
}

void Scene::RunGUI() {
  ForEachActiveComponent(false, [](Component& c) { c.OnGUI(); });
}

void Scene::SendApplicationPause(bool paused) {
  ForEachActiveComponent(false, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::FlushDestroyed() { m_Graveyard.clear(); }

}  // namespace eng
