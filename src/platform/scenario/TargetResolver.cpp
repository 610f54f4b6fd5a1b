/*
 * Turns a parsed script target into a scene node, and then into the pixel to press on it. Find
 * dispatches on the target's kind: paths walk the tree by name, handlers are looked up in the
 * buttons of one search level after another, fields go through the component registry, and items
 * and bag slots are left to the game host. ScreenPoint then maps the centre of a node's rectangle
 * through a canvas. Failures come back as a GameAnswer with a message, and a failed path, handler
 * or field search leaves the output node null.
 */
#include "platform/scenario/TargetResolver.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Button.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// Arguments are compared as text, so `#Open(1)` matches a binding that holds the integer 1 as well
// as one that holds the string "1". When the target gives no argument, the handler's name alone
// decides.
bool CallsHandler(const Node& node, const TargetRef& target) {
  for (const auto& component : node.Components()) {
    const auto* button = dynamic_cast<const Button*>(component.get());
    if (button == nullptr) continue;
    for (const BoundHandler& binding : button->bindings) {
      if (binding.name != target.name) continue;
      if (!target.hasArg || binding.arg.ToString() == target.arg) return true;
    }
  }
  return false;
}

// Active objects under `node` whose button calls the target's handler, leaving
// out the subtrees that belong to other search levels.
void CollectCallers(Node& node, const TargetRef& target, const std::vector<Node*>& otherRoots,
                    std::vector<Node*>& out) {
  // Nothing below an inactive node can be active in the hierarchy, so the whole subtree is pruned
  // here.
  if (!node.ActiveInHierarchy()) return;
  if (CallsHandler(node, target)) out.push_back(&node);
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    // Another level's root is skipped with everything under it, so its buttons cannot make this
    // level ambiguous.
    if (std::find(otherRoots.begin(), otherRoots.end(), child) != otherRoots.end()) continue;
    CollectCallers(*child, target, otherRoots, out);
  }
}

std::string HandlerText(const TargetRef& target) {
  return target.name + (target.hasArg ? "(" + target.arg + ")" : "");
}

// Builds one entry of the ambiguity message: the node's path and its bindings with their
// arguments, such as `UIRoot/Shop (Open(1), Close())`.
std::string ButtonSummary(const Node& node) {
  std::string calls;
  for (const auto& component : node.Components()) {
    const auto* button = dynamic_cast<const Button*>(component.get());
    if (button == nullptr) continue;
    for (const BoundHandler& b : button->bindings) {
      if (!calls.empty()) calls += ", ";
      calls += b.name + "(" + b.arg.ToString() + ")";
    }
  }
  return node.Path() + " (" + calls + ")";
}

}  // namespace

// Item, bag and path targets are settled by kind alone; fields and handlers leave the first switch
// and are told apart by scope.
std::string TargetResolver::PartFor(const TargetRef& target) {
  switch (target.kind) {
    case TargetRef::Kind::Item:
      return "the item pick-ups";
    case TargetRef::Kind::BagSlot:
    case TargetRef::Kind::BagBig:
      return "the bag";
    case TargetRef::Kind::Path:
      return "nothing";
    case TargetRef::Kind::Field:
    case TargetRef::Kind::Handler:
      break;
  }
  switch (target.scope) {
    case TargetRef::Scope::Window:
      return "the windows";
    case TargetRef::Scope::Overlay:
      return "the overlay (UIRoot)";
    case TargetRef::Scope::Default:
      break;
  }
  return "the missions";
}

GameAnswer TargetResolver::Find(const TargetRef& target, Node*& node) const {
  node = nullptr;
  // The field and item branches below use m_Game without a null test of their own, so NeedsGame
  // must stay true for every kind that reaches them.
  if (target.NeedsGame() && m_Game == nullptr) return GameAnswer::Lacks(PartFor(target));
  switch (target.kind) {
    case TargetRef::Kind::Path:
      return FindPath(target, node);
    case TargetRef::Kind::Handler:
      return FindHandler(target, node);
    case TargetRef::Kind::Field:
      return FindField(target, node);
    case TargetRef::Kind::Item:
    case TargetRef::Kind::BagSlot:
    case TargetRef::Kind::BagBig:
      break;
  }
  GameAnswer answer = m_Game->FindNode(target, node);
  // The host may answer Done without filling in a node; turning that into an error keeps Done from
  // this method meaning a non-null node.
  if (answer.kind == GameAnswer::Kind::Done && node == nullptr) {
    return GameAnswer::Error("nothing answers to " + target.text);
  }
  return answer;
}

GameAnswer TargetResolver::FindPath(const TargetRef& target, Node*& node) const {
  Node* at = &m_Engine.GetScene().Root();
  size_t begin = 0;
  const std::string& path = target.name;
  // For `UIRoot/Mask` the first pass reads up to the slash at 6 and sets begin to 7; the second
  // reads the rest and sets begin to 12, past the size of 11. Testing with <= gives an empty path
  // or a trailing slash one more pass, which ends in the empty-name error.
  while (begin <= path.size()) {
    const size_t end = std::min(path.find('/', begin), path.size());
    const std::string part = path.substr(begin, end - begin);
    if (part.empty()) return GameAnswer::Error("empty name in path '" + path + "'");
    Node* child = at->FindChild(part);
    if (child == nullptr) {
      std::string where = "the scene root";
      if (!at->Path().empty()) where = std::string("'").append(at->Path()).append("'");
      return GameAnswer::Error("no object named '" + part + "' under " + where);
    }
    at = child;
    begin = end + 1;
  }
  node = at;
  return GameAnswer::Done();
}

// Levels are tried in the order they are listed, and the first with exactly one caller wins. A
// level with no caller passes the search on, but two or more callers end it with an error, even if
// a later level would have a single match.
GameAnswer TargetResolver::FindHandler(const TargetRef& target, Node*& node) const {
  std::vector<SearchLevel> levels;
  if (m_Game != nullptr) {
    GameAnswer answer = m_Game->SearchLevels(target, levels);
    if (answer.kind != GameAnswer::Kind::Done) return answer;
  } else {
    levels.push_back({"the scene", &m_Engine.GetScene().Root()});
  }

  std::vector<Node*> roots;
  for (const SearchLevel& level : levels) {
    if (level.root != nullptr) roots.push_back(level.root);
  }
  std::string searched;
  std::vector<Node*> found;
  for (const SearchLevel& level : levels) {
    // A level without a root is also left out of the searched list, so the final message names
    // only what was really looked through.
    if (level.root == nullptr) continue;
    searched += (searched.empty() ? "" : ", ") + level.label;
    std::vector<Node*> others;
    for (Node* r : roots) {
      if (r != level.root) others.push_back(r);
    }
    found.clear();
    CollectCallers(*level.root, target, others, found);
    if (found.size() == 1) {
      node = found.front();
      return GameAnswer::Done();
    }
    if (found.size() > 1) {
      std::string list;
      for (const Node* n : found) list += "\n    " + ButtonSummary(*n);
      return GameAnswer::Error(target.text + " is ambiguous in " + level.label + ": " +
                               std::to_string(found.size()) + " active objects call " +
                               HandlerText(target) + ":" + list);
    }
  }
  return GameAnswer::Error(
      "no active object calls " + HandlerText(target) + " (searched " +
      (searched.empty() ? std::string("nothing: no level is open") : searched) + ")");
}

GameAnswer TargetResolver::FindField(const TargetRef& target, Node*& node) const {
  Component* owner = nullptr;
  GameAnswer answer = m_Game->FieldOwner(target, owner);
  if (answer.kind != GameAnswer::Kind::Done) return answer;
  if (owner == nullptr) return GameAnswer::Error("no script answers to " + target.text);
  return FieldNode(m_Registry, *owner, target, node);
}

GameAnswer FieldNode(const ComponentRegistry& registry, const Component& owner,
                     const TargetRef& target, Node*& node) {
  node = nullptr;
  const ClassInfo* cls = registry.Find(owner);
  if (cls == nullptr) {
    return GameAnswer::Error(std::string(owner.ClassName()) +
                             " is not a registered class, so its fields cannot be read");
  }
  const FieldInfo* field = cls->FindField(target.name);
  if (field == nullptr) return GameAnswer::Error(cls->Name() + " has no field " + target.name);
  const std::string name = cls->Name() + "." + target.name;
  if (!field->ReferencesNodes()) return GameAnswer::Error(name + " refers to no scene object");
  const size_t length = field->Length(owner);
  // Stays 0 for a field that is not a list; such a field accepts a target with no index or with
  // [0].
  size_t index = 0;
  if (field->IsArray()) {
    // The sign is tested before the cast, because -1 would become a huge size_t and be reported as
    // out of range instead of missing. With 3 entries, [2] is the last index accepted.
    if (target.index < 0) {
      return GameAnswer::Error(name + " is a list of " + std::to_string(length) +
                               ": say which, as in @" + target.name + "[0]");
    }
    index = static_cast<size_t>(target.index);
    if (index >= length) {
      return GameAnswer::Error(name + "[" + std::to_string(index) +
                               "] is out of range: the list has " + std::to_string(length) +
                               " entries");
    }
  } else if (target.index > 0) {
    return GameAnswer::Error(name + " is not a list");
  }
  node = field->ReferencedNode(owner, index);
  if (node == nullptr) {
    std::string which = name;
    if (field->IsArray()) which.append("[").append(std::to_string(index)).append("]");
    return GameAnswer::Error(which +
                             " refers to nothing (it is empty, or its object was destroyed)");
  }
  return GameAnswer::Done();
}

// Tries the nearest active canvas, then the nearest one in any state, then the scene's main
// canvas; the result is null only when all three fail.
const Canvas* CanvasFor(const Node& node) {
  if (const Canvas* drawing = Canvas::Find(node)) return drawing;
  // An object under an inactive canvas still has a place on the screen.
  for (const Node* n = &node; n != nullptr; n = n->Parent()) {
    if (const auto* canvas = n->GetComponent<Canvas>()) return canvas;
  }
  return Canvas::Main(node.GetScene());
}

bool NodeCentreOnScreen(const Node& node, Vec2& point) {
  const Canvas* canvas = CanvasFor(node);
  if (canvas == nullptr) return false;
  const RectTransform& rect = node.Rect();
  point = canvas->LocalPointToScreen(rect, rect.LocalRect().Center());
  return true;
}

GameAnswer TargetResolver::ScreenPoint(const TargetRef& target, const Node& node,
                                       Vec2& point) const {
  const Canvas* canvas = CanvasFor(node);
  if (canvas == nullptr) {
    return GameAnswer::Error("no canvas in the scene places " + target.text + " on the screen");
  }
  // The return value needs no test: it is false only without a canvas, and the same lookup has
  // just found one.
  NodeCentreOnScreen(node, point);
  // The point is in pixels but the offset in layout units: on a screen 1280 pixels wide a unit is
  // 2 pixels, so `+120,-40` moves the point by (240, -80).
  if (target.hasOffset) point += target.offset * canvas->PixelsPerLayoutUnit();
  return GameAnswer::Done();
}

}  // namespace eng
