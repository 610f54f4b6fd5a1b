/*
 * Keeps the scene tree: nodes own their children and components, and link back to their parent by
 * plain pointer. SetActive, SetParent, CreateChild and Destroy pass activity changes through
 * RefreshActiveInHierarchy, which caches the result and has the scene enable or disable
 * components. Callbacks run on the way may alter the tree, so that method and Destroy watch the
 * node through a Handle. Destroying disables the subtree, marks it destroyed and then hands it to
 * the scene.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// Splits a 3-D affine map into translation, Euler angles (Z, X, Y order) and scale.
void Decompose(const Affine3& m, Vec3& translation, Vec3& euler, Vec3& scale) {
  translation = m.Translation();
  Vec3 cols[3];
  for (int c = 0; c < 3; ++c) cols[c] = {m.m[0][c], m.m[1][c], m.m[2][c]};
  // The columns are the images of the three axes, so their lengths are the scales.
  scale = {cols[0].Length(), cols[1].Length(), cols[2].Length()};
  const float det = cols[0].x * (cols[1].y * cols[2].z - cols[2].y * cols[1].z) -
                    cols[1].x * (cols[0].y * cols[2].z - cols[2].y * cols[0].z) +
                    cols[2].x * (cols[0].y * cols[1].z - cols[1].y * cols[0].z);
  // A mirrored map has a negative determinant, which no rotation can give. The flip is put on x
  // whichever axis had it: scale (1, -1, 1) comes back as (-1, 1, 1) with a turn of 180 degrees
  // about Z.
  if (det < 0.0f) scale.x = -scale.x;
  float r[3][3];
  for (int c = 0; c < 3; ++c) {
    const float s = (c == 0 ? scale.x : c == 1 ? scale.y : scale.z);
    // An axis scaled to nothing has no direction; 0 keeps infinities out of the angles.
    const float inv = std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f;
    r[0][c] = cols[c].x * inv;
    r[1][c] = cols[c].y * inv;
    r[2][c] = cols[c].z * inv;
  }
  // Rounding can push the entry just past 1, where asin gives NaN.
  const float sx = Clamp(-r[1][2], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  // At X = 90 or -90 degrees, Y and Z turn about the same axis, so Z stays 0 and Y takes the whole
  // turn.
  if (std::fabs(std::cos(x)) > 1e-5f) {
    y = std::atan2(r[0][2], r[2][2]);
    z = std::atan2(r[1][0], r[1][1]);
  } else {
    y = std::atan2(-r[2][0], r[0][0]);
  }
  euler = {x * kRadToDeg, y * kRadToDeg, z * kRadToDeg};
}

}  // namespace

// The RectTransform is made here and is the first component. It is attached directly, and enabled
// only when the node is refreshed as active.
Node::Node(Scene& scene, std::string name) : m_Scene(&scene), m_Name(std::move(name)) {
  auto rect = std::make_unique<RectTransform>();
  rect->m_Node = this;
  m_Rect = rect.get();
  m_Components.push_back(std::move(rect));
}

Node::~Node() = default;

void Node::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  RefreshActiveInHierarchy(m_Parent == nullptr || m_Parent->m_ActiveInHierarchy);
}

void Node::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && m_ActiveSelf && !IsDestroyed();
  // Descendants depend on this value and their own flags, so when it has not changed the whole
  // subtree can be skipped.
  if (now == m_ActiveInHierarchy) return;
  m_ActiveInHierarchy = now;
  Handle<Node> self(this);
  // Components first, then children; a callback may deactivate or destroy us.
  for (size_t i = 0; i < m_Components.size() && self; ++i) {
    Component& c = *m_Components[i];
    if (now) {
      if (c.m_Enabled) m_Scene->EnableComponent(c);
    } else {
      m_Scene->DisableComponent(c);
      c.StopAllRoutines();
    }
    // The nested call has already dealt with the newer state; going on would apply the outdated
    // one.
    if (m_ActiveInHierarchy != now) return;  // Changed again by the callback.
  }
  for (size_t i = 0; i < m_Children.size() && self; ++i) {
    m_Children[i]->RefreshActiveInHierarchy(m_ActiveInHierarchy);
  }
}

int Node::SiblingIndex() const {
  if (m_Parent == nullptr) return 0;
  const auto& siblings = m_Parent->m_Children;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (m_Parent == nullptr) return;
  auto& siblings = m_Parent->m_Children;
  const int count = static_cast<int>(siblings.size());
  const int from = SiblingIndex();
  // The index is the place after the move: in A, B, C, D, moving A to 2 gives B, C, A, D. Anything
  // out of range goes to the nearest end, which SetAsLastSibling relies on.
  const int to = std::clamp(index, 0, count - 1);
  if (from == to) return;
  std::unique_ptr<Node> self = std::move(siblings[static_cast<size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = m_Parent; n != nullptr; n = n->m_Parent) {
    if (n == ancestor) return true;
  }
  return false;
}

// Needs a parent. The caller receives ownership and must store the pointer, or the node is
// deleted.
std::unique_ptr<Node> Node::DetachFromParent() {
  auto& siblings = m_Parent->m_Children;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
  // Taken out before the erase, which would otherwise delete this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  m_Parent = nullptr;
  return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == nullptr) parent = &m_Scene->Root();
  if (m_Parent == nullptr) {
    Log::Error("The scene root cannot be re-parented");
    return;
  }
  // Such a move would close a loop and cut the subtree off from the root.
  if (parent == this || parent->IsDescendantOf(this)) {
    Log::Error("Cannot move '" + Path() + "' under its own descendant '" + parent->Path() + "'");
    return;
  }
  if (parent == m_Parent) return;
  // Read before detaching, because it depends on the old chain of parents.
  const Affine3 world = m_Rect->WorldMatrix();
  std::unique_ptr<Node> self = DetachFromParent();
  m_Parent = parent;
  parent->m_Children.push_back(std::move(self));
  if (worldPositionStays) {
    Affine3 parentInverse;
    // A parent flattened by a zero scale has no inverse; the node then keeps its local values and
    // may jump.
    if (parent->Rect().WorldMatrix().Inverse(parentInverse)) {
      Vec3 t, euler, scale;
      Decompose(parentInverse * world, t, euler, scale);
      m_Rect->localEulerAngles = euler;
      m_Rect->localScale = scale;
      m_Rect->SetLocalPosition(t);
    }
  }
  // Last, so that callbacks find the node under its new parent and already in place.
  RefreshActiveInHierarchy(parent->m_ActiveInHierarchy);
}

Node* Node::CreateChild(std::string name) {
  std::unique_ptr<Node> child(new Node(*m_Scene, std::move(name)));
  Node* raw = child.get();
  child->m_Parent = this;
  m_Children.push_back(std::move(child));
  raw->RefreshActiveInHierarchy(m_ActiveInHierarchy);
  return raw;
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& c : m_Children) {
    if (c->m_Name == name) return c.get();
  }
  return nullptr;
}

// Tests this node first, then searches depth first, so a match deep in an early child wins over a
// later child.
Node* Node::FindDescendant(std::string_view name) const {
  if (m_Name == name) return const_cast<Node*>(this);
  for (const auto& c : m_Children) {
    if (Node* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

std::string Node::Path() const { return PathFrom(&m_Scene->Root()); }

std::string Node::PathFrom(const Node* ancestor) const {
  // The starting ancestor is left out: B under A under the root gives "A/B", and the root itself
  // gives an empty path.
  if (this == ancestor || m_Parent == nullptr) return {};
  std::string up = m_Parent->PathFrom(ancestor);
  return up.empty() ? m_Name : up + "/" + m_Name;
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->m_Node = this;
  m_Components.push_back(std::move(component));
  // The component is linked and stored by now, so callbacks can reach its node. On an inactive
  // node, enabling waits for RefreshActiveInHierarchy.
  if (m_ActiveInHierarchy && raw->m_Enabled) m_Scene->EnableComponent(*raw);
  return raw;
}

void Node::Destroy() {
  if (IsDestroyed()) return;
  if (m_Parent == nullptr) {
    Log::Error("The scene root cannot be destroyed");
    return;
  }
  Handle<Node> self(this);
  if (m_ActiveInHierarchy) {
    // With its own flag off, a refresh from the parent during a callback cannot switch the node
    // back on.
    m_ActiveSelf = false;
    RefreshActiveInHierarchy(false);  // OnDisable and routine stops, children included.
  }
  if (!self) return;  // A disable callback destroyed us already.
  DestroyRecursive();
  m_Scene->Bury(DetachFromParent());
}

void Node::DestroyRecursive() {
  // Children go before their parent, so a component's OnDestroy still finds its own node unmarked
  // while those below are already marked.
  for (auto& child : m_Children) child->DestroyRecursive();
  for (auto& c : m_Components) {
    // Skips components destroyed earlier, so OnDestroy is not called for them again.
    if (c->IsDestroyed()) continue;
    c->StopAllRoutines();
    c->OnDestroy();
    c->MarkDestroyed();
  }
  MarkDestroyed();
}

}  // namespace eng
