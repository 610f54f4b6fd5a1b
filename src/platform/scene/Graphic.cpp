/*
 * Turns images, raw textures and labels into draw items and tells whether a point hits a graphic.
 * Each CollectDraw adds at most one item through AddItem, which fills the common fields; the
 * method then sets those of its own kind and leaves clipping to the caller. Items point at
 * sprites, textures and strings without owning them. Texture keeps its pixels on the CPU, and
 * writing them leaves the version unchanged until Apply is called.
 */
#include "platform/scene/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Node.h"

namespace eng {

namespace {

// The returned reference points into the list's vector, so it is good only until the next item is
// added.
DrawItem& AddItem(DrawList& list, DrawKind kind, const Graphic& graphic, const Affine2& toScreen,
                  const eng::Rect& local) {
  DrawItem& item = list.Add();
  item.kind = kind;
  item.toScreen = toScreen;
  item.local = local;
  item.color = graphic.color;
  item.source = &graphic.GetNode();
  return item;
}

// The largest rectangle of the sprite's aspect inside `rect`, keeping the pivot's relative place.
eng::Rect FitAspect(const eng::Rect& rect, Vec2 pivot, Vec2 nativeSize) {
  // Without usable sides there is no aspect to keep and the division below could be by zero; the
  // negated tests catch NaN as well.
  if (!(nativeSize.x > 0.0f) || !(nativeSize.y > 0.0f) || !(rect.height > 0.0f)) return rect;
  const float aspect = nativeSize.x / nativeSize.y;
  Vec2 size{rect.width, rect.height};
  // A 200 x 100 rectangle with a 50 x 50 sprite gives 2 > 1: the height stays 100, the width
  // becomes 100, and with pivot 0.5 a gap of 50 is left on either side.
  if (rect.width / rect.height > aspect) {
    size.x = rect.height * aspect;
  } else {
    size.y = rect.width / aspect;
  }
  const Vec2 pivotPoint{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
  return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // NaN counts as 0.
  // Capped before the cast, so the value always fits a byte; 0.5 gives 127.5 and rounds to 128.
  return static_cast<uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

}  // namespace

bool Graphic::HitTestLocal(Vec2 local) const {
  // The rectangle bounds the hit area; filters can only narrow it, and every enabled one must
  // accept the point.
  if (!Rect().LocalRect().Contains(local)) return false;
  for (const auto& component : GetNode().Components()) {
    if (!component->Enabled()) continue;
    const auto* filter = dynamic_cast<const HitFilter*>(component.get());
    if (filter != nullptr && !filter->AcceptsHit(local)) return false;
  }
  return true;
}

void Image::SetNativeSize() {
  const Sprite* shown = ActiveSprite();
  if (shown == nullptr) return;
  Rect().SetSize(shown->nativeSize);
}

void Image::CollectDraw(DrawList& list, const Affine2& toScreen) const {
  const float amount = filled ? Clamp01(fillAmount) : 1.0f;
  if (filled && !(amount > 0.0f)) return;  // An empty fill shows nothing.
  const Sprite* shown = ActiveSprite();
  eng::Rect local = Rect().LocalRect();
  // Only the drawn rectangle shrinks. HitTestLocal still uses the full one, so the empty margins
  // take hits.
  if (preserveAspect && shown != nullptr) local = FitAspect(local, Rect().pivot, shown->nativeSize);
  DrawItem& item = AddItem(list, DrawKind::Sprite, *this, toScreen, local);
  item.sprite = shown;
  item.filled = filled;
  item.fillMethod = fillMethod;
  item.fillAmount = amount;
  item.fillOrigin = fillOrigin;
  item.fillClockwise = fillClockwise;
}

uint64_t Texture::NextVersion() {
  static uint64_t next = 0;
  return ++next;
}

Texture::Texture(int width, int height) : m_Width(width), m_Height(height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("Texture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels cannot be created; it is empty instead");
    m_Width = 0;
    m_Height = 0;
  }
  // A rejected size has become 0 x 0, which gives no bytes, and Contains then refuses every point.
  m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4, 0);
}

bool Texture::Contains(int x, int y) const {
  return x >= 0 && y >= 0 && x < m_Width && y < m_Height;
}

size_t Texture::Offset(int x, int y) const {
  // Rows follow each other without padding: with a width of 10, pixel (3, 2) starts at byte (2 *
  // 10 + 3) * 4 = 92. Callers check Contains first.
  return (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4;
}

Color Texture::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return {0.0f, 0.0f, 0.0f, 0.0f};
  const uint8_t* p = &m_Pixels[Offset(x, y)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
  if (!Contains(x, y)) return;
  uint8_t* p = &m_Pixels[Offset(x, y)];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

void RawImage::CollectDraw(DrawList& list, const Affine2& toScreen) const {
  // Without a texture it shows a plain rectangle of its colour.
  DrawItem& item = AddItem(list, texture ? DrawKind::Texture : DrawKind::Sprite, *this, toScreen,
                           Rect().LocalRect());
  // A plain pointer with no share in ownership: the RawImage must keep its texture until the list
  // has been used.
  item.texture = texture.get();
}

float Text::PreferredWidth() const {
  return GetEngine().GetTextMeasurer().Measure(text, Style(), 0.0f).x;
}

float Text::PreferredHeight() const {
  // The height depends on the current width when wrapping, so settle the width before asking.
  // Without wrapping, 0 is passed, as PreferredWidth does.
  const float wrapWidth = wrap ? Rect().Size().x : 0.0f;
  return GetEngine().GetTextMeasurer().Measure(text, Style(), wrapWidth).y;
}

void Text::CollectDraw(DrawList& list, const Affine2& toScreen) const {
  if (text.empty()) return;
  DrawItem& item = AddItem(list, DrawKind::Text, *this, toScreen, Rect().LocalRect());
  // Points at the label's own string, which must not change or go away while the list is in use.
  item.text = &text;
  item.textStyle = Style();
  item.alignment = alignment;
  item.wrap = wrap;
}

}  // namespace eng
