// Draws the engine's draw list through an SDL renderer: every item a fan of
// triangles through its local-plane-to-screen map, with tint, fill and clip.
// Label and texture-image uploads are cached, so an unchanged frame costs only
// the draw calls.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/SpriteCache.h"
#include "platform/backend/sdl/TextSystem.h"
#include "platform/scene/DrawList.h"

namespace eng::sdl {

class DrawListRenderer {
 public:
  DrawListRenderer(SDL_Renderer* renderer, TextSystem& text, std::string assetsDir);
  ~DrawListRenderer();
  DrawListRenderer(const DrawListRenderer&) = delete;
  DrawListRenderer& operator=(const DrawListRenderer&) = delete;

  // Draws into the renderer's current target and viewport, which is
  // `height` pixels high (the list's Y axis points up from its bottom).
  void Draw(const DrawList& list, int height);

  size_t CachedLabels() const { return m_Labels.size(); }
  size_t LabelsRasterised() const { return m_LabelsRasterised; }
  size_t TextureUploads() const { return m_TextureUploads; }

 private:
  struct Label {
    std::string text;
    TextStyle style;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float wrapPixels = 0.0f;
    float pixelsPerUnit = 0.0f;
    uint32_t bakedRgb = 0;  // Rich text bakes its colours; plain text is tinted.
    bool built = false;
    SDL_Texture* texture = nullptr;  // Null when nothing shows (only spaces).
    int textureWidth = 0;
    int textureHeight = 0;
    float blockWidth = 0.0f;
    float blockHeight = 0.0f;
    int pad = 0;
    uint64_t lastFrame = 0;
  };
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t version = 0;
    const void* pixels = nullptr;
    uint64_t lastFrame = 0;
  };

  void DrawSprite(const DrawItem& item);
  void DrawTexture(const DrawItem& item);
  void DrawText(const DrawItem& item);
  bool ApplyClip(const DrawItem& item);
  Label* FindLabel(const DrawItem& item, float wrapPixels);
  SDL_Texture* Upload(const Texture& texture);
  // Emits the triangles of `fan` (unit-square points) over the item's rectangle.
  void EmitFan(const DrawItem& item, SDL_Texture* texture, const Rect& local,
               const std::vector<Vec2>& fan, bool flipV, SDL_Color color, Vec2 snap);
  // Unrotated boxes are copied as rectangles: exact texel for pixel, and smooth
  // scaling even on the software renderer. `box` is in the unit square.
  bool CopyAxisAligned(const DrawItem& item, SDL_Texture* texture, const Rect& local,
                       const Rect& box, bool flipV, SDL_Color color, Vec2 snap);
  void EndFrame();

  SDL_Renderer* m_Renderer;
  TextSystem& m_Text;
  SpriteCache m_Sprites;
  int m_Height = 0;
  uint64_t m_Frame = 1;
  bool m_ClipOn = false;
  SDL_Rect m_Clip{0, 0, 0, 0};
  std::unordered_map<uint64_t, Label> m_Labels;
  std::unordered_map<const Texture*, Uploaded> m_Textures;
  std::vector<Vec2> m_Fan;
  std::vector<SDL_Vertex> m_Vertices;
  std::vector<int> m_Indices;
  TextLayout m_Layout;
  size_t m_LabelsRasterised = 0;
  size_t m_TextureUploads = 0;
};

}  // namespace eng::sdl
