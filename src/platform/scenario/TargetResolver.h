// Turns a parsed target into the scene object it names and the screen point a
// finger would press: the centre of its rectangle after every transform, plus
// the offset in layout units.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scenario/GameHost.h"
#include "platform/scenario/ScenarioTarget.h"

namespace eng {

class Engine;
class Node;
class Canvas;
class ComponentRegistry;

class TargetResolver {
 public:
  // `game` may be null: then only the engine-level forms resolve (handlers
  // searched over the whole scene, paths).
  TargetResolver(Engine& engine, GameHost* game, const ComponentRegistry& registry)
      : m_Engine(engine), m_Game(game), m_Registry(registry) {}

  // Finds the object. Lacks: the part of the game this form needs (and this
  // build does not have); Error: why it was not found.
  GameAnswer Find(const TargetRef& target, Node*& node) const;
  // The screen point (pixels, origin bottom-left) of the node's rectangle centre,
  // moved by the target's offset.
  GameAnswer ScreenPoint(const TargetRef& target, const Node& node, Vec2& point) const;

  // The part of the game a target form needs, for builds without a game.
  static std::string PartFor(const TargetRef& target);

 private:
  GameAnswer FindHandler(const TargetRef& target, Node*& node) const;
  GameAnswer FindPath(const TargetRef& target, Node*& node) const;
  GameAnswer FindField(const TargetRef& target, Node*& node) const;

  Engine& m_Engine;
  GameHost* m_Game;
  const ComponentRegistry& m_Registry;
};

// The canvas that draws a node: its nearest ancestor canvas, else the scene's first.
const Canvas* CanvasFor(const Node& node);
// The screen point of a node's rectangle centre; false when no canvas draws it.
bool NodeCentreOnScreen(const Node& node, Vec2& point);

// The node the target's field of `owner` refers to (for an image, label, button
// or rectangle: its object), through the component registry's field metadata.
GameAnswer FieldNode(const ComponentRegistry& registry, const Component& owner,
                     const TargetRef& target, Node*& node);

}  // namespace eng
