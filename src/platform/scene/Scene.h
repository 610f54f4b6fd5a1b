// The scene tree and its lifecycle phases. The engine calls the phases in a fixed
// order every frame (see Engine::Frame).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"

namespace eng {

class Engine;

class Scene {
 public:
  explicit Scene(Engine* engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Node& Root() { return *m_Root; }
  const Node& Root() const { return *m_Root; }
  // The first node with this name in the whole tree, or null.
  Node* Find(std::string_view name) const;
  Engine& GetEngine() const { return *m_Engine; }

  // Lifecycle phases.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLayout();
  void RunGUI();
  void SendApplicationPause(bool paused);
  // Frees the memory of nodes destroyed during the frame.
  void FlushDestroyed();

  size_t DestroyedPendingCount() const { return m_Graveyard.size(); }

 private:
  friend class Node;
  friend class Component;

  // OnEnable (once per enabling) and the queueing of Start.
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void Bury(std::unique_ptr<Node> node) { m_Graveyard.push_back(std::move(node)); }
  template <class Fn>
  void ForEachActiveComponent(bool startedOnly, Fn&& fn);
  static void CollectActive(Node& node, std::vector<Component*>& out);

  Engine* m_Engine;
  std::unique_ptr<Node> m_Root;
  std::vector<Handle<Component>> m_PendingStarts;
  std::vector<Handle<Component>> m_StartBatch;
  std::vector<std::unique_ptr<Node>> m_Graveyard;
  std::vector<Component*> m_Scratch;
  bool m_ScratchBusy = false;
};

}  // namespace eng
