/*
 * Replays a draw list in its own order. Draw skips items turned edge-on or clipped away and hands
 * the others to DrawSprite, DrawTexture or DrawText, which settle on a texture and end in EmitFan.
 * EmitFan tries a plain rectangle copy through CopyAxisAligned and falls back to triangles. List
 * coordinates point up while SDL's point down, so m_Height, set by Draw before the first item, is
 * needed for each flip. The label and texture caches are stamped with m_Frame while drawing, and
 * EndFrame advances it and drops the stale entries.
 */
#include "platform/backend/sdl/DrawListRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/FillGeometry.h"
#include "platform/core/Log.h"

namespace eng::sdl {

namespace {

// Counted in Draw calls, and checked only when m_Frame is a multiple of 60: a label last drawn in
// frame 10 fails 310 < 300 and goes at 360.
constexpr uint64_t kForgetLabelsAfterFrames = 300;
constexpr float kEdgeOnDeterminant = 1e-6f;

uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}

SDL_Color ToColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

uint32_t RgbOf(const Color& c) {
  return (static_cast<uint32_t>(ToByte(c.r)) << 16) | (static_cast<uint32_t>(ToByte(c.g)) << 8) |
         ToByte(c.b);
}

const std::vector<Vec2>& UnitQuad() {
  static const std::vector<Vec2> kQuad = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return kQuad;
}

// Horizontal then vertical placement of a text block inside its rectangle.
Vec2 AnchorFactors(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
      return {0.0f, 1.0f};
    case TextAnchor::UpperCenter:
      return {0.5f, 1.0f};
    case TextAnchor::UpperRight:
      return {1.0f, 1.0f};
    case TextAnchor::MiddleLeft:
      return {0.0f, 0.5f};
    case TextAnchor::MiddleCenter:
      return {0.5f, 0.5f};
    case TextAnchor::MiddleRight:
      return {1.0f, 0.5f};
    case TextAnchor::LowerLeft:
      return {0.0f, 0.0f};
    case TextAnchor::LowerCenter:
      return {0.5f, 0.0f};
    case TextAnchor::LowerRight:
      return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

// Covers the style fields that FindLabel hashes; a further field that affects the pixels must join
// both, or a stale label would be reused.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.fontSize == b.fontSize && a.richText == b.richText && a.lineSpacing == b.lineSpacing;
}

}  // namespace

// The renderer and the text system are borrowed and must outlive this object; the destructor still
// destroys textures made with that renderer.
DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, TextSystem& text, std::string assetsDir)
    : m_Renderer(renderer), m_Text(text), m_Sprites(renderer, text.Fonts(), std::move(assetsDir)) {}

DrawListRenderer::~DrawListRenderer() {
  for (auto& [key, label] : m_Labels) {
    if (label.texture != nullptr) SDL_DestroyTexture(label.texture);
  }
  for (auto& [key, uploaded] : m_Textures) {
    if (uploaded.texture != nullptr) SDL_DestroyTexture(uploaded.texture);
  }
}

void DrawListRenderer::Draw(const DrawList& list, int height) {
  m_Height = height;
  m_ClipOn = false;
  SDL_RenderSetClipRect(m_Renderer, nullptr);
  for (const DrawItem& item : list.Items()) {
    if (std::fabs(item.toScreen.Determinant()) < kEdgeOnDeterminant) continue;
    if (!ApplyClip(item)) continue;
    switch (item.kind) {
      case DrawKind::Sprite:
        DrawSprite(item);
        break;
      case DrawKind::Texture:
        DrawTexture(item);
        break;
      case DrawKind::Text:
        DrawText(item);
        break;
    }
  }
  if (m_ClipOn) SDL_RenderSetClipRect(m_Renderer, nullptr);
  m_ClipOn = false;
  EndFrame();
}

// Returns false when the clip leaves no pixels, and the item is skipped. m_ClipOn and m_Clip
// mirror the renderer's state, so a run of items with the same clip costs one SDL call.
bool DrawListRenderer::ApplyClip(const DrawItem& item) {
  if (!item.clipped) {
    if (m_ClipOn) SDL_RenderSetClipRect(m_Renderer, nullptr);
    m_ClipOn = false;
    return true;
  }
  const float h = static_cast<float>(m_Height);
  // The edges are rounded, not the size, so clips that share an edge meet without gap or overlap.
  // With a height of 100, a clip from y 10 to 30 becomes rows 70 to 90.
  const int x0 = static_cast<int>(std::lround(item.clip.x));
  const int x1 = static_cast<int>(std::lround(item.clip.XMax()));
  const int y0 = static_cast<int>(std::lround(h - item.clip.YMax()));
  const int y1 = static_cast<int>(std::lround(h - item.clip.y));
  if (x1 <= x0 || y1 <= y0) return false;
  const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  if (!m_ClipOn || !SDL_RectEquals(&rect, &m_Clip)) {
    SDL_RenderSetClipRect(m_Renderer, &rect);
    m_Clip = rect;
    m_ClipOn = true;
  }
  return true;
}

// Returns false only when the item is turned or skewed and the caller must use triangles; true
// means handled, even if nothing was left to draw.
bool DrawListRenderer::CopyAxisAligned(const DrawItem& item, SDL_Texture* texture,
                                       const Rect& local, const Rect& box, bool flipV,
                                       SDL_Color color, Vec2 snap) {
  const Affine2& m = item.toScreen;
  // Unturned or half-turned (flipped both ways) within rounding: sin 180° is not
  // exactly 0 in floats, and the geometry path mis-samples such quads.
  const float extent = std::fabs(m.a) + std::fabs(m.d);
  // The tolerance grows with the scale: at 50 pixels per unit the extent is 100, and b and c may
  // reach 0.001. A quarter turn has a and d near 0, so it fails.
  if (!(std::fabs(m.b) <= 1e-5f * extent && std::fabs(m.c) <= 1e-5f * extent)) return false;
  const float h = static_cast<float>(m_Height);
  const Vec2 p0 = m.Apply({local.x + box.x * local.width, local.y + box.y * local.height});
  const Vec2 p1 =
      m.Apply({local.x + box.XMax() * local.width, local.y + box.YMax() * local.height});
  // A half turn swaps the corners, hence min, max and fabs. The larger Y is the top edge, so it is
  // the one subtracted from the height.
  const SDL_FRect dst{std::min(p0.x, p1.x) + snap.x, h - std::max(p0.y, p1.y) + snap.y,
                      std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
  if (texture == nullptr) {
    SDL_SetRenderDrawColor(m_Renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(m_Renderer, &dst);
    return true;
  }
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const auto texels = [](float unit, int size) {
    return static_cast<int>(std::lround(unit * static_cast<float>(size)));
  };
  const int x0 = texels(box.x, tw);
  const int x1 = texels(box.XMax(), tw);
  // Pictures keep their top row first; texture images their bottom row.
  const int y0 = flipV ? texels(1.0f - box.YMax(), th) : texels(box.y, th);
  const int y1 = flipV ? texels(1.0f - box.y, th) : texels(box.YMax(), th);
  if (x1 <= x0 || y1 <= y0) return true;
  const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
  int flip = SDL_FLIP_NONE;
  if (p1.x < p0.x) flip |= SDL_FLIP_HORIZONTAL;
  // An upright picture needs no flip, while an upright texture image does, as its row 0 must land
  // at the bottom. A half turn reverses both cases.
  if ((p1.y < p0.y) == flipV) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyExF(m_Renderer, texture, &src, &dst, 0.0, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  return true;
}

void DrawListRenderer::EmitFan(const DrawItem& item, SDL_Texture* texture, const Rect& local,
                               const std::vector<Vec2>& fan, bool flipV, SDL_Color color,
                               Vec2 snap) {
  if (fan.size() < 3 || color.a == 0) return;
  // A box (the whole picture, or a straight fill) needs no triangles.
  if (fan.size() == 4 && fan[0].x == fan[3].x && fan[1].x == fan[2].x && fan[0].y == fan[1].y &&
      fan[2].y == fan[3].y &&
      CopyAxisAligned(item, texture, local, Rect::FromMinMax(fan[0], fan[2]), flipV, color, snap)) {
    return;
  }
  m_Vertices.clear();
  m_Indices.clear();
  const float h = static_cast<float>(m_Height);
  for (const Vec2& p : fan) {
    const Vec2 s = item.toScreen.Apply({local.x + p.x * local.width, local.y + p.y * local.height});
    SDL_Vertex v;
    v.position = {s.x + snap.x, h - s.y + snap.y};
    v.color = color;
    // The same point gives position and texture coordinate, so a partial fill uncovers part of the
    // image instead of squeezing it.
    v.tex_coord = {p.x, flipV ? 1.0f - p.y : p.y};
    m_Vertices.push_back(v);
  }
  // n points give n - 2 triangles around point 0: five give (0,1,2), (0,2,3) and (0,3,4).
  for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) {
    m_Indices.push_back(0);
    m_Indices.push_back(i);
    m_Indices.push_back(i + 1);
  }
  SDL_RenderGeometry(m_Renderer, texture, m_Vertices.data(), static_cast<int>(m_Vertices.size()),
                     m_Indices.data(), static_cast<int>(m_Indices.size()));
}

void DrawListRenderer::DrawSprite(const DrawItem& item) {
  SDL_Texture* texture = nullptr;
  if (item.sprite != nullptr) {
    const Affine2& m = item.toScreen;
    // The lengths of the mapped axes give the size in pixels whatever the rotation: a width of 50
    // with a = 0 and b = 2 shows as 100.
    const Vec2 shown{std::fabs(item.local.width) * std::hypot(m.a, m.b),
                     std::fabs(item.local.height) * std::hypot(m.c, m.d)};
    texture = m_Sprites.Get(*item.sprite, shown);
    // A null texture further on means a solid box, so a sprite that has no picture must stop here.
    if (texture == nullptr) return;
  }
  if (!item.filled) {
    EmitFan(item, texture, item.local, UnitQuad(), true, ToColor(item.color), {});
    return;
  }
  FillPolygon(item.fillMethod, item.fillAmount, item.fillOrigin, item.fillClockwise, m_Fan);
  EmitFan(item, texture, item.local, m_Fan, true, ToColor(item.color), {});
}

SDL_Texture* DrawListRenderer::Upload(const Texture& source) {
  const int w = source.Width();
  const int h = source.Height();
  if (w <= 0 || h <= 0) return nullptr;
  // SDL_UpdateTexture will read w * 4 bytes for each of h rows, so a shorter buffer would be read
  // past its end.
  if (source.Pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    Log::Error("Texture image: the pixel buffer is smaller than its size; not drawn");
    return nullptr;
  }
  Uploaded& u = m_Textures[&source];
  u.lastFrame = m_Frame;
  if (u.texture == nullptr || u.width != w || u.height != h) {
    if (u.texture != nullptr) SDL_DestroyTexture(u.texture);
    u.texture =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (u.texture == nullptr) {
      Log::Error(std::string("Texture image: cannot create a texture: ") + SDL_GetError());
      // EndFrame destroys entries without a null check, so one without a texture must not stay in
      // the map.
      m_Textures.erase(&source);
      return nullptr;
    }
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
    u.width = w;
    u.height = h;
    u.version = 0;
  }
  if (u.version != source.Version() || u.pixels != source.Pixels().data()) {
    SDL_UpdateTexture(u.texture, nullptr, source.Pixels().data(), w * 4);
    u.version = source.Version();
    u.pixels = source.Pixels().data();
    ++m_TextureUploads;
  }
  return u.texture;
}

void DrawListRenderer::DrawTexture(const DrawItem& item) {
  if (item.texture == nullptr) return;
  SDL_Texture* texture = Upload(*item.texture);
  if (texture == nullptr) return;
  // The texture's first row is its bottom one, as the unit square's v = 0.
  EmitFan(item, texture, item.local, UnitQuad(), false, ToColor(item.color), {});
}

// The hash only picks the slot; the full comparison decides a hit. Two labels with the same hash
// therefore rebuild one slot in turn but never show each other's text. The pointer is for use at
// once, since a later call may rebuild the slot.
DrawListRenderer::Label* DrawListRenderer::FindLabel(const DrawItem& item, float wrapPixels) {
  const std::string& text = *item.text;
  const float ppu = m_Text.PixelsPerUnit();
  // Plain text is rasterised white and tinted when drawn, so a colour change reuses its texture;
  // rich text has to be rasterised again.
  const uint32_t baked = item.textStyle.richText ? RgbOf(item.color) : 0xFFFFFFu;
  Hasher h;
  h.String(text);
  h.Value(item.textStyle.fontSize);
  h.Value(item.textStyle.richText);
  h.Value(item.textStyle.lineSpacing);
  h.Value(item.alignment);
  h.Value(wrapPixels);
  h.Value(ppu);
  h.Value(baked);
  Label& label = m_Labels[h.Get()];
  label.lastFrame = m_Frame;
  if (label.built && label.text == text && SameStyle(label.style, item.textStyle) &&
      label.alignment == item.alignment && label.wrapPixels == wrapPixels &&
      label.pixelsPerUnit == ppu && label.bakedRgb == baked) {
    return &label;
  }
  if (label.texture != nullptr) SDL_DestroyTexture(label.texture);
  label = Label{};
  label.text = text;
  label.style = item.textStyle;
  label.alignment = item.alignment;
  label.wrapPixels = wrapPixels;
  label.pixelsPerUnit = ppu;
  label.bakedRgb = baked;
  label.lastFrame = m_Frame;
  label.built = true;
  m_Text.Layouter().Layout(text, item.textStyle, ppu, wrapPixels, m_Layout);
  label.blockWidth = m_Layout.width;
  label.blockHeight = m_Layout.height;
  // Room for ink outside the line boxes: accents, descenders, italic overhang.
  label.pad = std::max(2, static_cast<int>(std::ceil(m_Layout.maxEm * 0.3f)));
  SDL_Surface* surface =
      m_Text.Layouter().Rasterise(text, m_Layout, item.alignment, baked, label.pad, label.pad);
  ++m_LabelsRasterised;
  // The entry is kept with a null texture and built set, so a label that shows nothing is not
  // rasterised again each frame.
  if (surface == nullptr) return &label;
  label.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
  label.textureWidth = surface->w;
  label.textureHeight = surface->h;
  SDL_FreeSurface(surface);
  if (label.texture == nullptr) {
    Log::Error(std::string("Label: cannot make a texture: ") + SDL_GetError());
    return &label;
  }
  SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(label.texture, SDL_ScaleModeLinear);
  return &label;
}

void DrawListRenderer::DrawText(const DrawItem& item) {
  if (item.text == nullptr || item.text->empty() || !m_Text.CanDraw()) return;
  const float ppu = m_Text.PixelsPerUnit();
  const float wrapPixels = item.wrap && item.local.width > 0.0f ? item.local.width * ppu : 0.0f;
  const Label* label = FindLabel(item, wrapPixels);
  if (label == nullptr || label->texture == nullptr) return;

  const Vec2 anchor = AnchorFactors(item.alignment);
  const Rect& r = item.local;
  const float blockWidth = label->blockWidth / ppu;
  const float blockHeight = label->blockHeight / ppu;
  const float pad = static_cast<float>(label->pad) / ppu;
  // Text larger than its rectangle makes the free space negative, so it spills out on the side
  // away from its anchor, or evenly when centred. The pad is taken off again so that the block,
  // not the texture, is aligned.
  const float left = r.x + anchor.x * (r.width - blockWidth) - pad;
  const float top = r.y + blockHeight + anchor.y * (r.height - blockHeight) + pad;
  const Rect quad{left, top - static_cast<float>(label->textureHeight) / ppu,
                  static_cast<float>(label->textureWidth) / ppu,
                  static_cast<float>(label->textureHeight) / ppu};

  // Unrotated text at its own scale lands on whole pixels, so that it stays sharp.
  Vec2 snap{};
  const Affine2& m = item.toScreen;
  const float tolerance = 1e-3f * ppu;
  if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(m.a - ppu) < tolerance &&
      std::fabs(m.d - ppu) < tolerance) {
    // The snap moves the top-left corner: at x 10.3 it is -0.3. Only this case qualifies, as a
    // texel then covers one pixel.
    const Vec2 corner = m.Apply({quad.x, quad.YMax()});
    const float sx = corner.x;
    const float sy = static_cast<float>(m_Height) - corner.y;
    snap = {std::round(sx) - sx, std::round(sy) - sy};
  }
  SDL_Color color = ToColor(item.color);
  if (item.textStyle.richText) color.r = color.g = color.b = 255;  // Colours are baked in.
  EmitFan(item, label->texture, quad, UnitQuad(), true, color, snap);
}

// Runs once per Draw, so a texture image missing from a single list is freed and must be uploaded
// again.
void DrawListRenderer::EndFrame() {
  ++m_Frame;
  for (auto it = m_Textures.begin(); it != m_Textures.end();) {
    // A texture image not drawn in the last frame may be gone; its address may be reused.
    if (it->second.lastFrame + 1 < m_Frame) {
      SDL_DestroyTexture(it->second.texture);
      it = m_Textures.erase(it);
    } else {
      ++it;
    }
  }
  if (m_Frame % 60 != 0) return;
  for (auto it = m_Labels.begin(); it != m_Labels.end();) {
    if (it->second.lastFrame + kForgetLabelsAfterFrames < m_Frame) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = m_Labels.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::sdl
