// The drawing surface: maps screen pixels (origin bottom-left, Y up) to layout
// units and world units. The canvas node fills the screen: 640 layout units wide,
// its height following the screen's aspect; one world unit is 100 layout units.
//
// The canvas fits its own node on enable and in every layout pass: size = the
// layout size, anchors and pivot at the centre of its parent, no rotation and a
// uniform scale of 0.01, so that the world matrix of anything under it is in
// world units and the canvas centre is the world origin when it hangs from the
// scene root. Screen mapping does not depend on where the canvas sits in the
// world: a point of the canvas' own plane maps to (local - lower-left corner) ×
// pixels per layout unit. Only graphics under a canvas are drawn and hit.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

class Node;
class Scene;

class Canvas : public Component {
 public:
  const char* ClassName() const override { return "Canvas"; }

  static constexpr float kLayoutWidth = 640.0f;
  static constexpr float kWorldUnitsPerLayoutUnit = 0.01f;

  Vec2 ScreenPixels() const;
  Vec2 LayoutSize() const;
  float PixelsPerLayoutUnit() const;

  // The map from a rectangle's local plane to screen pixels.
  Affine2 LocalToScreen(const RectTransform& rect) const;
  // The same map in 3-D (screen X, Y, and a depth that the screen ignores).
  Affine3 LocalToScreen3(const RectTransform& rect) const;
  // The map from the canvas' own rectangle space to screen pixels.
  Affine3 CanvasToScreen() const;
  // False when the rectangle is seen edge-on.
  bool ScreenToLocal(const RectTransform& rect, Vec2 screen, Vec2& local) const;
  // The world point on the rectangle's plane under the screen point.
  bool ScreenToWorld(const RectTransform& rect, Vec2 screen, Vec3& world) const;
  // The world point on the canvas' own plane under the screen point.
  bool ScreenToWorld(Vec2 screen, Vec3& world) const;
  Vec2 WorldToScreen(Vec3 world) const;
  // The screen point of a rectangle's pivot (scenario taps aim at rectangle centres).
  Vec2 LocalPointToScreen(const RectTransform& rect, Vec2 local) const;

  // The canvas that draws `node`: the nearest active, enabled one on it or above it.
  static Canvas* Find(const Node& node);
  // The first active, enabled canvas of the scene (the game's main camera).
  static Canvas* Main(Scene& scene);
  // True when a plane seen through this map shows (nearly) no area: tilted to
  // within a millionth of 90°, or scaled flat.
  static bool IsEdgeOn(const Affine3& toScreen);
  // Inverts a plane-to-screen map; false when the plane is edge-on.
  static bool InvertPlaneMap(const Affine3& toScreen, Affine2& toLocal);

 protected:
  void OnEnable() override;
  void OnLayout() override;

 private:
  void FitToScreen();

  mutable bool m_WarnedScreen = false;
};

}  // namespace eng
