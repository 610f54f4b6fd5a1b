/*
 * Turns the node tree into a flat list of draw items. DrawCollector::Build runs a GraphicWalker
 * over the scene root; the walker goes down depth first and gives each child its own copy of the
 * parent's State (rectangle, screen matrix, clip, layer) to refine, so nothing has to be undone on
 * the way back. Entries are gathered in tree order and sorted only when they lie in more than one
 * layer. They hold plain pointers to graphics and stay valid only until the next Walk or a change
 * to the tree.
 */
#include "platform/scene/DrawCollector.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// The rectangle's own rectangle and local matrix, from its parent's rectangle
// (the same arithmetic as RectTransform, without walking up to the root again).
// Unrotated rectangles, nearly all of them, skip the trigonometry.
eng::Rect PlaceIn(const RectTransform& rt, const eng::Rect& parent, Affine3& local) {
  const Vec2 parentSize{parent.width, parent.height};
  const Vec2 size = (rt.anchorMax - rt.anchorMin).Scaled(parentSize) + rt.sizeDelta;
  const Vec2 minPoint = parent.Min() + rt.anchorMin.Scaled(parentSize);
  const Vec2 maxPoint = parent.Min() + rt.anchorMax.Scaled(parentSize);
  // The pivot is a fraction of the span between the anchors. With a parent from x = -50 to 50,
  // anchors 0 and 1 and pivot 0.5, it sits at -50 + 100 * 0.5 = 0, plus anchoredPosition.
  const Vec2 pivotAt = minPoint + (maxPoint - minPoint).Scaled(rt.pivot) + rt.anchoredPosition;
  const Vec3 position{pivotAt.x, pivotAt.y, rt.localZ};
  const Vec3 angles = rt.localEulerAngles;
  if (angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f) {
    local = Affine3::TRS(position, angles, rt.localScale);
  } else {
    local = Affine3::Scale(rt.localScale);
    local.m[0][3] = position.x;
    local.m[1][3] = position.y;
    local.m[2][3] = position.z;
  }
  // Relative to the pivot, which is the origin of `local`: a width of 200 with pivot 0.25 starts
  // at x = -50.
  return {-size.x * rt.pivot.x, -size.y * rt.pivot.y, size.x, size.y};
}

// Canvas::IsEdgeOn, with a shortcut for planes that are not tilted at all.
bool EdgeOn(const Affine3& toScreen) {
  // With both entries zero the depth is constant over the plane, so the 2 x 2 determinant decides.
  // A zero or non-finite one is left to the full test.
  if (toScreen.m[2][0] == 0.0f && toScreen.m[2][1] == 0.0f) {
    const float det = toScreen.m[0][0] * toScreen.m[1][1] - toScreen.m[1][0] * toScreen.m[0][1];
    if (det != 0.0f && std::isfinite(det)) return false;
  }
  return Canvas::IsEdgeOn(toScreen);
}

// Once rotated, any corner may be the outermost, so all four are mapped. The box can be larger
// than the rotated shape itself.
eng::Rect ScreenBounds(const Affine2& toScreen, const eng::Rect& local) {
  const Vec2 corners[4] = {toScreen.Apply(local.Min()), toScreen.Apply({local.XMax(), local.y}),
                           toScreen.Apply(local.Max()), toScreen.Apply({local.x, local.YMax()})};
  Vec2 lo = corners[0];
  Vec2 hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return eng::Rect::FromMinMax(lo, hi);
}

// The negated comparisons make a NaN side count as empty too.
bool IsEmpty(const eng::Rect& r) { return !(r.width > 0.0f) || !(r.height > 0.0f); }

}  // namespace

void GraphicWalker::Walk(Node& root, bool hitTargetsOnly) {
  m_Entries.clear();
  m_HitTargetsOnly = hitTargetsOnly;
  m_MixedLayers = false;
  // The default State is off canvas, unclipped and in layer 0, so nothing is listed above the
  // first canvas on a branch.
  Visit(root, State{});
  if (!m_MixedLayers) return;
  // Sequence numbers keep tree order within a layer without a stable sort's buffer.
  std::sort(m_Entries.begin(), m_Entries.end(), [](const GraphicEntry& a, const GraphicEntry& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.sequence < b.sequence;
  });
}

// The cache outlives a Walk and gains one entry per concrete class, which keeps the linear search
// short.
uint8_t GraphicWalker::RolesOf(const Component& component) {
  const std::type_info* type = &typeid(component);
  for (const ClassRoles& known : m_Roles) {
    if (known.type == type) return known.roles;
  }
  uint8_t roles = 0;
  if (dynamic_cast<const Graphic*>(&component) != nullptr) roles |= kGraphic;
  if (dynamic_cast<const Canvas*>(&component) != nullptr) roles |= kCanvas;
  if (dynamic_cast<const ClipMask*>(&component) != nullptr) roles |= kClipMask;
  if (dynamic_cast<const DrawOrder*>(&component) != nullptr) roles |= kDrawOrder;
  m_Roles.push_back({type, roles});
  return roles;
}

void GraphicWalker::Visit(Node& node, const State& parent) {
  if (!node.ActiveInHierarchy()) return;
  State state = parent;
  const Canvas* canvas = nullptr;
  const DrawOrder* order = nullptr;
  bool masks = false;
  bool hasGraphics = false;
  for (const auto& component : node.Components()) {
    // The node's own RectTransform sits among its components but plays no role here.
    if (component.get() == &node.Rect() || !component->Enabled()) continue;
    const uint8_t roles = RolesOf(*component);
    if ((roles & kCanvas) != 0 && canvas == nullptr) {
      canvas = static_cast<const Canvas*>(component.get());
    }
    if ((roles & kDrawOrder) != 0 && order == nullptr) {
      order = static_cast<const DrawOrder*>(component.get());
    }
    masks = masks || (roles & kClipMask) != 0;
    hasGraphics = hasGraphics || (roles & kGraphic) != 0;
  }
  Affine3 local;
  // Needed off canvas as well, because a canvas further down is placed from its parent's
  // rectangle.
  state.rect = PlaceIn(node.Rect(), parent.rect, local);
  if (canvas != nullptr) {
    state.onCanvas = true;
    // Replaces the matrix chain from above; clip and layer still carry over from the parent.
    state.toScreen = canvas->CanvasToScreen();
  } else if (state.onCanvas) {
    state.toScreen = parent.toScreen * local;
  }
  if (order != nullptr) state.layer = order->order;

  if (state.onCanvas) {
    const Affine2 plane = Affine2::FromPlane(state.toScreen);
    const bool edgeOn = EdgeOn(state.toScreen);
    // A second pass, because a Canvas or DrawOrder may come after the graphic in the component
    // list and must be known before an entry is filled.
    for (const auto& component : node.Components()) {
      if (!hasGraphics) break;
      if (!component->Enabled() || (RolesOf(*component) & kGraphic) == 0) continue;
      auto* graphic = static_cast<Graphic*>(component.get());
      if (m_HitTargetsOnly && !graphic->raycastTarget) continue;
      GraphicEntry& entry = m_Entries.emplace_back();
      entry.graphic = graphic;
      entry.toScreen = plane;
      entry.edgeOn = edgeOn;
      entry.clipped = state.clipped;
      entry.clip = state.clip;
      entry.layer = state.layer;
      entry.sequence = static_cast<uint32_t>(m_Entries.size());
      // Comparing with the first entry is enough: if none differs from it, all share one layer.
      if (entry.layer != m_Entries.front().layer) m_MixedLayers = true;
    }
    // Done after the node's own graphics are listed, so the new clip reaches only the children. A
    // mask outside any canvas has no effect.
    if (masks) {
      const eng::Rect box = ScreenBounds(plane, state.rect);
      state.clip = state.clipped ? state.clip.Intersect(box) : box;
      state.clipped = true;
      if (IsEmpty(state.clip)) return;
    }
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), state);
}

void DrawCollector::Build(Scene& scene, DrawList& list) {
  list.Clear();
  m_Walker.Walk(scene.Root(), false);
  for (const GraphicEntry& entry : m_Walker.Entries()) {
    const Graphic& graphic = *entry.graphic;
    // Hidden graphics are dropped here and not in the walk, so that a hit test can still find
    // those of alpha 0.
    if (entry.edgeOn || !(graphic.color.a > 0.0f)) continue;
    // A graphic may add no item or several, so the clip is stamped on whatever was appended from
    // this index on.
    const size_t first = list.Size();
    graphic.CollectDraw(list, entry.toScreen);
    for (size_t i = first; i < list.Size(); ++i) {
      DrawItem& item = list.Item(i);
      item.clipped = entry.clipped;
      item.clip = entry.clip;
      item.source = &graphic.GetNode();
    }
  }
}

}  // namespace eng
