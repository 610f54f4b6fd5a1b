// The rectangle that places a node inside its parent's rectangle.
//
// Units are layout units, X right, Y up, angles in degrees (positive Z is
// counter-clockwise). The anchors pick a region of the parent rectangle (0..1 on
// each axis); the node's size is that region's size plus sizeDelta; the pivot
// (0..1 in the node's own rectangle) sits at anchoredPosition from the anchor
// reference point. Scale and the Euler rotation (Z, then X, then Y) act about the
// pivot; the camera is orthographic.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

class RectTransform final : public Component {
 public:
  const char* ClassName() const override { return "RectTransform"; }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec3 localScale{1.0f, 1.0f, 1.0f};
  Vec3 localEulerAngles{0.0f, 0.0f, 0.0f};
  float localZ = 0.0f;  // Depth of the pivot; moves nothing on screen but is kept for world positions.

  // The node's size after anchors (width, height).
  Vec2 Size() const;
  // Sets sizeDelta so that Size() becomes the given size.
  void SetSize(Vec2 size);
  // The node's rectangle in its own space (origin at the pivot).
  eng::Rect LocalRect() const;

  // The pivot's position in the parent's space (origin at the parent's pivot).
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);

  // Local space → parent space, and local space → world (canvas) space.
  Affine3 LocalMatrix() const;
  Affine3 WorldMatrix() const;

  Vec3 WorldPosition() const;
  // Moves the node so that its pivot lands on the given world position.
  void SetWorldPosition(Vec3 position);

  // Stretch to fill the parent (anchors 0..1, no size delta, pivot unchanged).
  void StretchToParent();
};

}  // namespace eng
