// Walks the scene in drawing order: the draw list a backend presents and the
// hit tester's candidates come from the same walk, so taps land where pictures
// are drawn.
//
// Order: active nodes in tree order (later siblings on top), enabled graphics
// only. A DrawOrder moves its node's subtree, for drawing and hit testing, to
// layer `order` (higher layers above, tree order within a layer; everything else
// is layer 0; an inner DrawOrder replaces an outer one). A ClipMask clips its
// descendants (not its own graphic) to the screen-space bounding box of its
// rectangle; nested masks intersect; inside an empty clip nothing is drawn or
// hit. Graphics that no canvas holds, and planes seen edge-on, are neither drawn
// nor hit.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/DrawList.h"

namespace eng {

class Component;
class Graphic;
class Node;
class Scene;

// One graphic as the walk found it.
struct GraphicEntry {
  Graphic* graphic = nullptr;
  Affine2 toScreen;     // The graphic's local plane → screen pixels.
  bool edgeOn = false;  // Seen edge-on: drawn as nothing, hit nowhere.
  bool clipped = false;
  eng::Rect clip;  // Screen pixels, when `clipped`.
  int layer = 0;
  uint32_t sequence = 0;  // Tree order.
};

class GraphicWalker {
 public:
  // Lists the graphics under `root` in drawing order (bottom first); with
  // `hitTargetsOnly`, only those whose raycastTarget is on.
  void Walk(Node& root, bool hitTargetsOnly);
  const std::vector<GraphicEntry>& Entries() const { return m_Entries; }

 private:
  struct State {
    eng::Rect rect;  // The node's own rectangle (origin at its pivot).
    bool onCanvas = false;
    Affine3 toScreen;
    bool clipped = false;
    eng::Rect clip;
    int layer = 0;
  };
  // What a component is to the walk, cached per concrete class: a dynamic_cast
  // per component per frame costs more than the rest of the walk.
  enum Role : uint8_t { kGraphic = 1, kCanvas = 2, kClipMask = 4, kDrawOrder = 8 };
  struct ClassRoles {
    const std::type_info* type;
    uint8_t roles;
  };
  uint8_t RolesOf(const Component& component);
  void Visit(Node& node, const State& parent);

  std::vector<ClassRoles> m_Roles;
  std::vector<GraphicEntry> m_Entries;
  bool m_HitTargetsOnly = false;
  bool m_MixedLayers = false;
};

class DrawCollector {
 public:
  // Clears `list` and fills it with what the scene shows. Graphics of alpha 0
  // add nothing (they still take taps). Allocates nothing once the list and the
  // walk have grown to the scene's size.
  void Build(Scene& scene, DrawList& list);

 private:
  GraphicWalker m_Walker;
};

}  // namespace eng
