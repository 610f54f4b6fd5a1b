// A scene node: a name, an active flag, a place in the tree, a rectangle and
// components. Nodes own their children and components; everything else refers to
// them through Handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/RectTransform.h"

namespace eng {

class Scene;

class Node final : public Object {
 public:
  ~Node() override;

  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }

  bool ActiveSelf() const { return m_ActiveSelf; }
  bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool active);

  Scene& GetScene() const { return *m_Scene; }
  Node* Parent() const { return m_Parent; }
  size_t ChildCount() const { return m_Children.size(); }
  Node* Child(size_t index) const { return m_Children[index].get(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Moves this node under `parent` as its last child. With worldPositionStays the
  // node keeps its world placement (position, rotation, scale), otherwise its
  // local values stay as they are.
  void SetParent(Node* parent, bool worldPositionStays);
  bool IsDescendantOf(const Node* ancestor) const;

  Node* CreateChild(std::string name);
  // A direct child with this name, or null.
  Node* FindChild(std::string_view name) const;
  // The first node with this name in this subtree (depth first, self included), or null.
  Node* FindDescendant(std::string_view name) const;
  // Names from the scene root down to this node, joined with '/'.
  std::string Path() const;
  // Names from `ancestor` (exclusive) down to this node; empty for the ancestor itself.
  std::string PathFrom(const Node* ancestor) const;

  RectTransform& Rect() const { return *m_Rect; }

  // Adds a component; OnEnable runs at once if the node is active, Start later.
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Components) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  // Self first, then descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : m_Children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    for (const auto& c : m_Components) {
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    for (const auto& child : m_Children) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

  // Destroys this node, its children and their components: handles go null at
  // once, OnDisable/OnDestroy run, routines stop; memory is freed at frame end.
  // The root cannot be destroyed.
  void Destroy();

 private:
  friend class Scene;
  Node(Scene& scene, std::string name);

  void RefreshActiveInHierarchy(bool parentActive);
  void DestroyRecursive();
  std::unique_ptr<Node> DetachFromParent();

  Scene* m_Scene;
  std::string m_Name;
  Node* m_Parent = nullptr;
  std::vector<std::unique_ptr<Node>> m_Children;
  std::vector<std::unique_ptr<Component>> m_Components;
  RectTransform* m_Rect = nullptr;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = false;
};

}  // namespace eng
