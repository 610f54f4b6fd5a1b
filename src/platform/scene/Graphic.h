// Drawable components: images, texture images and text labels. Each has a colour
// (alpha is opacity) and a hit-testable flag; an object at alpha 0 that is
// hit-testable still takes taps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextMeasurer.h"

namespace eng {

class Texture;
class DrawList;

// A component that narrows where its graphic can be hit (a polygon outline, ...).
class HitFilter {
 public:
  virtual ~HitFilter() = default;
  // `local` is the point in the node's own rectangle space (origin at the pivot).
  virtual bool AcceptsHit(Vec2 local) const = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Adds this graphic's draw items; `toScreen` maps the local plane to the screen.
  virtual void CollectDraw(DrawList& list, const Affine2& toScreen) const = 0;
  // True when the local point lies on the graphic (rectangle and hit filters).
  virtual bool HitTestLocal(Vec2 local) const;
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  const char* ClassName() const override { return "Image"; }

  const Sprite* sprite = nullptr;
  const Sprite* overrideSprite = nullptr;
  bool filled = false;  // When false the fill fields are ignored.
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
  // 1 right, 2 top, 3 left (radial 90 uses the corners in the same order).
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // The sprite shown: the override if set, else the sprite.
  const Sprite* ActiveSprite() const { return overrideSprite != nullptr ? overrideSprite : sprite; }
  void SetNativeSize();
  void CollectDraw(DrawList& list, const Affine2& toScreen) const override;
};

// A CPU-side RGBA texture whose pixels can be read and written; Apply uploads.
class Texture {
 public:
  static constexpr int kMaxSide = 8192;

  // A transparent black texture; a size outside 1..kMaxSide logs an error and gives an empty one.
  Texture(int width, int height);
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  bool Contains(int x, int y) const;
  // Outside the texture GetPixel reads transparent black and SetPixel does nothing,
  // so brushes may run over the edges.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // Marks the pixels changed; the backend uploads them before the next draw.
  void Apply() { m_Version = NextVersion(); }
  // Unique across every texture of the run, so a backend's cache keyed by address
  // and version never mistakes a new texture at a freed one's address for the old.
  uint64_t Version() const { return m_Version; }
  // Row 0 is the bottom row; RGBA8, four bytes a pixel.
  const std::vector<uint8_t>& Pixels() const { return m_Pixels; }

 private:
  size_t Offset(int x, int y) const;

  int m_Width;
  int m_Height;
  std::vector<uint8_t> m_Pixels;
  static uint64_t NextVersion();
  uint64_t m_Version = NextVersion();
};

class RawImage : public Graphic {
 public:
  const char* ClassName() const override { return "RawImage"; }
  std::shared_ptr<Texture> texture;
  void CollectDraw(DrawList& list, const Affine2& toScreen) const override;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  const char* ClassName() const override { return "Text"; }

  std::string text;
  float fontSize = 28.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = false;
  float lineSpacing = 1.0f;

  // Size the text wants, measured by the backend's text layout.
  float PreferredWidth() const;
  float PreferredHeight() const;
  TextStyle Style() const { return {fontSize, richText, lineSpacing}; }
  void CollectDraw(DrawList& list, const Affine2& toScreen) const override;
};

}  // namespace eng
