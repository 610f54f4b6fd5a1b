#include "platform/scene/DrawCollector.h"

#include <algorithm>

#include "platform/scene/Canvas.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// The rectangle's local matrix; unrotated rectangles (nearly all of them) skip the trigonometry.
Affine3 LocalMatrixOf(const RectTransform& rect) {
  const Vec3 angles = rect.localEulerAngles;
  if (angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f) return rect.LocalMatrix();
  Affine3 m = Affine3::Scale(rect.localScale);
  const Vec3 position = rect.LocalPosition();
  m.m[0][3] = position.x;
  m.m[1][3] = position.y;
  m.m[2][3] = position.z;
  return m;
}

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

bool IsEmpty(const eng::Rect& r) { return !(r.width > 0.0f) || !(r.height > 0.0f); }

}  // namespace

void GraphicWalker::Walk(Node& root, bool hitTargetsOnly) {
  m_Entries.clear();
  m_HitTargetsOnly = hitTargetsOnly;
  m_MixedLayers = false;
  Visit(root, State{});
  if (!m_MixedLayers) return;
  // Sequence numbers keep tree order within a layer without a stable sort's buffer.
  std::sort(m_Entries.begin(), m_Entries.end(), [](const GraphicEntry& a, const GraphicEntry& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.sequence < b.sequence;
  });
}

void GraphicWalker::Visit(Node& node, const State& parent) {
  if (!node.ActiveInHierarchy()) return;
  State state = parent;
  const Canvas* canvas = nullptr;
  const DrawOrder* order = nullptr;
  bool masks = false;
  for (const auto& component : node.Components()) {
    if (!component->Enabled()) continue;
    Component* c = component.get();
    if (canvas == nullptr) canvas = dynamic_cast<const Canvas*>(c);
    if (order == nullptr) order = dynamic_cast<const DrawOrder*>(c);
    if (!masks) masks = dynamic_cast<const ClipMask*>(c) != nullptr;
  }
  if (canvas != nullptr) {
    state.onCanvas = true;
    state.toScreen = canvas->CanvasToScreen();
  } else if (state.onCanvas) {
    state.toScreen = parent.toScreen * LocalMatrixOf(node.Rect());
  }
  if (order != nullptr) state.layer = order->order;

  if (state.onCanvas) {
    const Affine2 plane = Affine2::FromPlane(state.toScreen);
    const bool edgeOn = Canvas::IsEdgeOn(state.toScreen);
    for (const auto& component : node.Components()) {
      if (!component->Enabled()) continue;
      auto* graphic = dynamic_cast<Graphic*>(component.get());
      if (graphic == nullptr || (m_HitTargetsOnly && !graphic->raycastTarget)) continue;
      GraphicEntry& entry = m_Entries.emplace_back();
      entry.graphic = graphic;
      entry.toScreen = plane;
      entry.edgeOn = edgeOn;
      entry.clipped = state.clipped;
      entry.clip = state.clip;
      entry.layer = state.layer;
      entry.sequence = static_cast<uint32_t>(m_Entries.size());
      if (entry.layer != m_Entries.front().layer) m_MixedLayers = true;
    }
    if (masks) {
      const eng::Rect box = ScreenBounds(plane, node.Rect().LocalRect());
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
    if (entry.edgeOn || !(graphic.color.a > 0.0f)) continue;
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
