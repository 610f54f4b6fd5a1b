// Shared helpers of the SDL backend tests: an offscreen backend and draw items
// built by hand, in screen pixels of a 640-pixel-wide screen (one pixel per
// layout unit), Y up.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Math.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Graphic.h"

namespace eng::test {

// The build must define NUDGE_WINDOW_FIXTURES_DIR as a string literal; the slash is added here, so
// names come without a leading one.
inline std::string FixturePath(const std::string& name) {
  return std::string(NUDGE_WINDOW_FIXTURES_DIR) + "/" + name;
}

// The software renderer draws the same pixels on every machine; goldens use it.
inline std::unique_ptr<Backend> MakeOffscreen(int width, int height, bool accelerated = false) {
  // The result can be null, so tests assert on it before drawing.
  SdlBackendOptions options;
  options.offscreen = true;
  options.accelerated = accelerated;
  options.width = width;
  options.height = height;
  options.assetsDir = NUDGE_WINDOW_FIXTURES_DIR;
  return MakeSdlBackend(options);
}

// The local origin lands on `centre`. Depth stays at z = 0 with scale 1 before the 3D transform is
// reduced to a 2D one, which lets `euler` carry turns about any axis.
inline Affine2 Place(Vec2 centre, Vec3 euler = {}, Vec2 scale = {1.0f, 1.0f}) {
  return Affine2::FromPlane(
      Affine3::TRS({centre.x, centre.y, 0.0f}, euler, {scale.x, scale.y, 1.0f}));
}

// Puts the origin in the middle, so that Place turns and scales an item about its centre: {600,
// 120} gives {-300, -60, 600, 120}.
inline Rect Centred(Vec2 size) { return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}; }

// The item keeps the sprite pointer, so the sprite must outlive every use of the list. A null
// sprite is allowed and gives a plain coloured rectangle, as AddBackdrop uses it.
inline DrawItem& AddSprite(DrawList& list, const Sprite* sprite, Vec2 centre, Vec2 size,
                           Color color = Color::White(), Vec3 euler = {},
                           Vec2 scale = {1.0f, 1.0f}) {
  DrawItem& item = list.Add();
  item.kind = DrawKind::Sprite;
  item.sprite = sprite;
  item.toScreen = Place(centre, euler, scale);
  item.local = Centred(size);
  item.color = color;
  return item;
}

// Builds on AddSprite with no rotation or scale, then sets the fill fields; `filled` has to be set
// for an item to count as partly filled.
inline DrawItem& AddFill(DrawList& list, const Sprite* sprite, Vec2 centre, Vec2 size,
                         FillMethod method, float amount, int origin, bool clockwise,
                         Color color = Color::White()) {
  DrawItem& item = AddSprite(list, sprite, centre, size, color);
  item.filled = true;
  item.fillMethod = method;
  item.fillAmount = amount;
  item.fillOrigin = origin;
  item.fillClockwise = clockwise;
  return item;
}

// The item stores the address of `text`, so pass a named string that outlives the list's use. A
// literal would make a temporary that dies at the end of the calling statement and leaves the
// pointer dangling.
inline DrawItem& AddText(DrawList& list, const std::string& text, Vec2 centre, Vec2 size,
                         float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter,
                         Color color = Color::Black(), bool richText = false, bool wrap = true) {
  DrawItem& item = list.Add();
  item.kind = DrawKind::Text;
  item.text = &text;
  item.textStyle = {fontSize, richText, 1.0f};
  item.alignment = alignment;
  item.wrap = wrap;
  item.toScreen = Place(centre);
  item.local = Centred(size);
  item.color = color;
  return item;
}

// The texture is held by address too and must outlive the list's use. Colour is left at the item's
// default.
inline DrawItem& AddTexture(DrawList& list, const Texture& texture, Vec2 centre, Vec2 size) {
  DrawItem& item = list.Add();
  item.kind = DrawKind::Texture;
  item.texture = &texture;
  item.toScreen = Place(centre);
  item.local = Centred(size);
  return item;
}

// A plain full-screen backdrop so that transparent pixels read as paper.
inline void AddBackdrop(DrawList& list, Vec2 screen, Color color = {1.0f, 0.969f, 0.91f, 1.0f}) {
  AddSprite(list, nullptr, screen * 0.5f, screen, color);
}

// Takes 0xRRGGBB and ignores higher bits; alpha is passed separately. 0x3A2E2A gives 58, 46 and 42
// over 255, about 0.23, 0.18 and 0.16.
inline Color Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

// `source` depends on the kind: a file name such as "Room.svg" for Svg, the character itself for
// Emoji. Fields not set here keep their defaults.
inline Sprite MakeSprite(const std::string& id, SpriteKind kind, const std::string& source,
                         Vec2 nativeSize) {
  Sprite sprite;
  sprite.id = id;
  sprite.kind = kind;
  sprite.source = source;
  sprite.nativeSize = nativeSize;
  return sprite;
}

}  // namespace eng::test
