/*
 * Places and sizes nodes when layout runs, and tests points against polygons. Both OnLayout
 * methods read the current rectangles and write positions or sizes back, so their result is only
 * as fresh as those inputs. HorizontalLayout moves its children, while AspectRatioFitter changes
 * its own node. PolygonOutline serves Graphic::HitTestLocal as a filter.
 */
#include "platform/scene/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace eng {

namespace {

// Moves the child so that its pivot lands on `pivotTarget` (in the parent's space).
void MovePivotTo(RectTransform& child, Vec2 pivotTarget) {
  // anchoredPosition shifts the pivot one for one, so adding the remaining distance works whatever
  // the anchors are.
  child.anchoredPosition += pivotTarget - child.LocalPosition().XY();
}

}  // namespace

void HorizontalLayout::OnLayout() {
  const eng::Rect area = Rect().LocalRect();
  float left = area.x + paddingLeft;
  Node& node = GetNode();
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = *node.Child(i);
    if (!child.ActiveSelf()) continue;
    RectTransform& rect = child.Rect();
    const Vec2 size = rect.Size();
    // With left = -90, a child 40 wide and pivot 0.5, the pivot goes to -70; with spacing 5 the
    // next child starts at -45.
    Vec2 target{left + size.x * rect.pivot.x, rect.LocalPosition().y};
    if (centerVertically) target.y = area.Center().y + (rect.pivot.y - 0.5f) * size.y;
    MovePivotTo(rect, target);
    left += size.x + spacing;
  }
}

void AspectRatioFitter::OnLayout() {
  if (mode == Mode::None) return;
  if (!std::isfinite(aspectRatio) || aspectRatio <= 0.0f) {
    // Layout can run again and again, so the error is logged once per component.
    if (!m_WarnedRatio) {
      m_WarnedRatio = true;
      Log::Error("AspectRatioFitter on '" + GetNode().Path() + "': ratio " +
                 std::to_string(aspectRatio) + " is not a positive number; the size is left alone");
    }
    return;
  }
  RectTransform& rect = Rect();
  const Vec2 size = rect.Size();
  switch (mode) {
    case Mode::WidthControlsHeight:
      rect.SetSize({size.x, size.x / aspectRatio});
      return;
    case Mode::HeightControlsWidth:
      rect.SetSize({size.y * aspectRatio, size.y});
      return;
    case Mode::FitInParent:
    case Mode::EnvelopeParent:
      break;
    case Mode::None:
      return;
  }
  const Node* parent = GetNode().Parent();
  if (parent == nullptr) return;
  const Vec2 area = parent->Rect().Size();
  if (!(area.x > 0.0f) || !(area.y > 0.0f)) return;
  // For a 200 x 100 parent and ratio 1, fit matches the height and gives 100 x 100; envelope
  // matches the width and gives 200 x 200, 50 over at top and bottom.
  const bool parentWider = area.x / area.y > aspectRatio;
  // Fit matches the parent's shorter side, envelope its longer one.
  const bool matchHeight = (mode == Mode::FitInParent) == parentWider;
  const Vec2 fitted =
      matchHeight ? Vec2{area.y * aspectRatio, area.y} : Vec2{area.x, area.x / aspectRatio};
  // Anchors go first, since the size includes the parent's share between them.
  rect.anchorMin = {0.5f, 0.5f};
  rect.anchorMax = {0.5f, 0.5f};
  rect.SetSize(fitted);
  rect.anchoredPosition = (rect.pivot - Vec2{0.5f, 0.5f}).Scaled(fitted);
}

bool PolygonOutline::AcceptsHit(Vec2 local) const { return ContainsPoint(points, local); }

bool PolygonOutline::ContainsPoint(const std::vector<Vec2>& polygon, Vec2 point) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = polygon[i];
    const Vec2 b = polygon[j];
    // The half-open test counts a vertex shared by two edges once, and it skips vertical edges, so
    // the division below is never by zero.
    const bool spans = (a.x < point.x && point.x <= b.x) || (b.x < point.x && point.x <= a.x);
    if (!spans) continue;
    const float edgeY = a.y + (b.y - a.y) * (point.x - a.x) / (b.x - a.x);
    if (point.y > edgeY) inside = !inside;
  }
  return inside;
}

}  // namespace eng
