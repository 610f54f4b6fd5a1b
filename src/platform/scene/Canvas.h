// The drawing surface: maps screen pixels (origin bottom-left, Y up) to layout
// units and world units. The canvas node fills the screen: 640 layout units wide,
// its height following the screen's aspect; one world unit is 100 layout units.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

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
  // False when the rectangle is seen edge-on.
  bool ScreenToLocal(const RectTransform& rect, Vec2 screen, Vec2& local) const;
  // The world point on the rectangle's plane under the screen point.
  bool ScreenToWorld(const RectTransform& rect, Vec2 screen, Vec3& world) const;
  Vec2 WorldToScreen(Vec3 world) const;
  // The screen point of a rectangle's pivot (scenario taps aim at rectangle centres).
  Vec2 LocalPointToScreen(const RectTransform& rect, Vec2 local) const;

 protected:
  void OnEnable() override;
  void OnLayout() override;

 private:
  void FitToScreen();
};

}  // namespace eng
