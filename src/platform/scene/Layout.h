// Components that place or clip their node's children, or order drawing.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Graphic.h"

namespace eng {

// Lays the active children out left to right with `spacing` between them
// (inactive children take no place). Children keep their own size.
class HorizontalLayout : public Component {
 public:
  const char* ClassName() const override { return "HorizontalLayout"; }
  float spacing = 0.0f;
  float paddingLeft = 0.0f;
  // Child rows are centred vertically when true, else kept at their own Y.
  bool centerVertically = true;

 protected:
  void OnLayout() override;
};

// Keeps the node's width:height ratio by changing one side.
class AspectRatioFitter : public Component {
 public:
  const char* ClassName() const override { return "AspectRatioFitter"; }
  enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  Mode mode = Mode::WidthControlsHeight;
  float aspectRatio = 1.0f;  // Width / height.

 protected:
  // Fit and envelope centre the node on its parent (anchors at the parent's centre).
  void OnLayout() override;

 private:
  bool m_WarnedRatio = false;
};

// Children are drawn and hit only inside this node's rectangle.
class ClipMask : public Component {
 public:
  const char* ClassName() const override { return "ClipMask"; }
};

// A polygon in the node's local space; its graphic is hit only inside it.
class PolygonOutline : public Component, public HitFilter {
 public:
  const char* ClassName() const override { return "PolygonOutline"; }
  std::vector<Vec2> points;
  bool AcceptsHit(Vec2 local) const override;

  // Even-odd crossing test with a ray straight down from the point. An edge
  // counts when it spans the point's x half-open (left end excluded, right end
  // included) and lies strictly below the point, so of a square's vertical sides
  // the left one is outside and the right one inside. Fewer than three points
  // enclose nothing.
  static bool ContainsPoint(const std::vector<Vec2>& polygon, Vec2 point);
};

// Draws this subtree (and hit-tests it) in a later layer than the rest of the
// scene: higher orders are above lower ones; the default layer is 0.
class DrawOrder : public Component {
 public:
  const char* ClassName() const override { return "DrawOrder"; }
  int order = 0;
};

}  // namespace eng
