/*
 * Lays out and scrolls a vertical stack of items. OnLayout places the children, stores their total
 * height and sets the column's own size; MaxScroll compares that height with the parent's, and
 * ScrollTo clamps each move to the result. Dragging adds the finger's movement since the last
 * event to the scroll position, with m_LastY carried from one event to the next.
 */
#include "screens/TipColumn.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Node.h"
#include "platform/scene/PointerEvent.h"
#include "platform/scene/RectTransform.h"

namespace nudge {

void TipColumn::Reflect(eng::ClassBuilder<TipColumn>& c) { c.Field("spacing", &TipColumn::spacing); }

uint32_t TipColumn::HandledPointerEvents() const {
  return eng::kBeginDrag | eng::kDrag | eng::kEndDrag;
}

void TipColumn::OnLayout() {
  eng::RectTransform& rect = Rect();
  const float width = rect.Size().x;
  const eng::Node& node = GetNode();
  float top = 0.0f;
  bool first = true;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    eng::Node& child = *node.Child(i);
    if (!child.ActiveSelf()) continue;
    eng::RectTransform& item = child.Rect();
    // Children hang from the column's top edge and span its width.
    item.anchorMin = {0.0f, 1.0f};
    item.anchorMax = {1.0f, 1.0f};
    item.pivot = {0.5f, 1.0f};
    float height = item.Size().y;
    if (const auto* keeper = child.GetComponent<eng::AspectRatioFitter>();
        keeper != nullptr && std::isfinite(keeper->aspectRatio) && keeper->aspectRatio > 0.0f) {
      // The ratio is width over height: 300 wide at 1.5 gives 200 high. Two such items with
      // spacing 16 start at 0 and 216 and make a column 416 high.
      height = width / keeper->aspectRatio;
    }
    if (!first) top += spacing;
    first = false;
    item.sizeDelta = {0.0f, height};
    item.anchoredPosition = {0.0f, -top};
    top += height;
  }
  // MaxScroll reads m_Height, so it is set before the scroll position is clamped again.
  m_Height = top;
  rect.SetSize({width, top});
  // A column that shrank (fewer pictures) must not stay scrolled past its end.
  ScrollTo(rect.anchoredPosition.y);
}

float TipColumn::MaxScroll() const {
  const eng::Node* parent = GetNode().Parent();
  const float visible = parent != nullptr ? parent->Rect().Size().y : 0.0f;
  return std::max(0.0f, m_Height - visible);
}

void TipColumn::ScrollTo(float y) {
  Rect().anchoredPosition.y = std::clamp(y, 0.0f, MaxScroll());
}

// Measures in the parent's space because the column itself moves with the drag, which would shift
// its own coordinates under the finger.
bool TipColumn::LocalY(eng::Vec2 screen, float& y) const {
  const eng::Node* parent = GetNode().Parent();
  const eng::Canvas* canvas = eng::Canvas::Find(GetNode());
  eng::Vec2 local;
  if (parent == nullptr || canvas == nullptr || !canvas->ScreenToLocal(parent->Rect(), screen, local))
    return false;
  y = local.y;
  return true;
}

void TipColumn::OnBeginDrag(eng::PointerEventData& event) {
  m_Dragging = LocalY(event.position, m_LastY);
}

void TipColumn::OnDrag(eng::PointerEventData& event) {
  float y = 0.0f;
  if (!m_Dragging || !LocalY(event.position, y)) return;
  ScrollTo(Rect().anchoredPosition.y + (y - m_LastY));
  m_LastY = y;
}

}  // namespace nudge
