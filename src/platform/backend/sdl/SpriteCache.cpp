/*
 * Loads each sprite's picture on first use and keeps its texture for later calls. Get finds the
 * shared Picture, has Load decode it if there is no texture yet, and has RasteriseSvg draw an SVG
 * again once the shown size has outgrown the last raster. New textures pass through Adopt, which
 * also records the size that this growth test compares with. A failure is remembered in the
 * Picture, so later calls return null without another attempt or log line.
 */
#include "platform/backend/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/FontLibrary.h"
#include "platform/core/Log.h"

namespace eng::sdl {

namespace {

constexpr int kMaxRasterPixels = 4096;
// An SVG is rasterised again once shown this much larger, with room to grow.
constexpr float kRegrowThreshold = 1.1f;
constexpr float kRegrowHeadroom = 1.25f;

char KindLetter(SpriteKind kind) {
  switch (kind) {
    case SpriteKind::Emoji:
      return 'e';
    case SpriteKind::Svg:
      return 's';
    case SpriteKind::Png:
      return 'p';
  }
  return '?';
}

// An empty file succeeds with an empty string. A negative size (unknown to SDL) or one above 64
// MiB fails, and so does a read that ends early.
bool ReadFile(const std::string& path, std::string& out, std::string& error) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const Sint64 size = SDL_RWsize(file);
  if (size < 0 || size > (64 << 20)) {
    SDL_RWclose(file);
    error = "unreadable size";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  const size_t read = size > 0 ? SDL_RWread(file, out.data(), 1, out.size()) : 0;
  SDL_RWclose(file);
  if (read != out.size()) {
    error = "short read";
    return false;
  }
  return true;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, FontLibrary& fonts, std::string assetsDir)
    : m_Renderer(renderer), m_Fonts(fonts), m_AssetsDir(std::move(assetsDir)) {}

// SDL_DestroyRenderer frees the renderer's textures as well, so the cache must be destroyed before
// its renderer.
SpriteCache::~SpriteCache() {
  for (auto& [key, picture] : m_BySource) {
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
  }
}

std::string SpriteCache::PathOf(const Sprite& sprite) const {
  if (!sprite.source.empty() && sprite.source[0] == '/') return sprite.source;
  return m_AssetsDir + "/" + sprite.source;
}

// Looks up by the sprite's address first, which needs no key string, then by kind and source,
// which lets different sprites share a Picture. The pointers in m_BySprite stay valid because
// unordered_map does not move its elements when it grows and nothing is erased from m_BySource.
SpriteCache::Picture& SpriteCache::Find(const Sprite& sprite) {
  const auto known = m_BySprite.find(&sprite);
  // The address of a sprite that is gone may be reused by another one.
  if (known != m_BySprite.end() && known->second->kind == sprite.kind &&
      known->second->source == sprite.source) {
    return *known->second;
  }
  std::string key(1, KindLetter(sprite.kind));
  key += sprite.source;
  Picture& picture = m_BySource[key];
  picture.kind = sprite.kind;
  picture.source = sprite.source;
  m_BySprite[&sprite] = &picture;
  return picture;
}

SDL_Texture* SpriteCache::Get(const Sprite& sprite, Vec2 shownPixels) {
  Picture& picture = Find(sprite);
  if (picture.failed) return nullptr;
  if (picture.texture == nullptr) {
    Load(sprite, picture, shownPixels);
  } else if (picture.kind == SpriteKind::Svg &&
             (shownPixels.x > static_cast<float>(picture.width) * kRegrowThreshold ||
              shownPixels.y > static_cast<float>(picture.height) * kRegrowThreshold)) {
    RasteriseSvg(sprite, picture, shownPixels * kRegrowHeadroom);
  }
  return picture.texture;
}

void SpriteCache::Fail(const Sprite& sprite, Picture& picture, const std::string& why) {
  picture.failed = true;
  Log::Error("Sprite '" + sprite.id + "': " + why);
}

// The surface stays the caller's to free. The old texture goes only once the new one exists, so a
// failed upload leaves the picture as it was.
void SpriteCache::Adopt(Picture& picture, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
  if (texture == nullptr) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
  picture.texture = texture;
  picture.width = surface->w;
  picture.height = surface->h;
}

void SpriteCache::Load(const Sprite& sprite, Picture& picture, Vec2 shownPixels) {
  switch (sprite.kind) {
    case SpriteKind::Emoji: {
      TTF_Font* font = m_Fonts.Emoji();
      if (font == nullptr) return Fail(sprite, picture, "no colour emoji font is installed");
      SDL_Surface* surface =
          TTF_RenderUTF8_Blended(font, sprite.source.c_str(), SDL_Color{255, 255, 255, 255});
      if (surface == nullptr) {
        return Fail(sprite, picture, std::string("cannot draw the emoji: ") + TTF_GetError());
      }
      Adopt(picture, surface);
      SDL_FreeSurface(surface);
      break;
    }
    case SpriteKind::Svg: {
      std::string error;
      if (!ReadFile(PathOf(sprite), picture.svg, error)) {
        return Fail(sprite, picture, "cannot read " + PathOf(sprite) + ": " + error);
      }
      // The rasteriser turns any text into a blank picture; say what is wrong instead.
      if (picture.svg.find("<svg") == std::string::npos) {
        return Fail(sprite, picture, PathOf(sprite) + " is not an SVG document");
      }
      RasteriseSvg(sprite, picture, shownPixels);
      break;
    }
    case SpriteKind::Png: {
      SDL_Surface* surface = IMG_Load(PathOf(sprite).c_str());
      if (surface == nullptr) {
        return Fail(sprite, picture, "cannot read " + PathOf(sprite) + ": " + IMG_GetError());
      }
      Adopt(picture, surface);
      SDL_FreeSurface(surface);
      break;
    }
  }
  // Adopt reports nothing when it fails, so a missing texture is caught here. Testing `failed`
  // avoids a second log line after RasteriseSvg has called Fail itself.
  if (picture.texture == nullptr && !picture.failed) {
    Fail(sprite, picture, std::string("cannot make a texture: ") + SDL_GetError());
  }
}

void SpriteCache::RasteriseSvg(const Sprite& sprite, Picture& picture, Vec2 shownPixels) {
  // The rasteriser keeps the drawing's aspect inside the box it is given, so ask
  // for a box that covers the shown size in both directions.
  const float aspect = sprite.nativeSize.x > 0.0f && sprite.nativeSize.y > 0.0f
                           ? sprite.nativeSize.x / sprite.nativeSize.y
                           : 1.0f;
  // With aspect 2 and a shown size of 100 x 100, the box becomes 200 x 100, which the drawing
  // fills exactly.
  const float w = std::max(shownPixels.x, shownPixels.y * aspect);
  const float h = std::max(shownPixels.y, shownPixels.x / aspect);
  // The small subtraction stops float noise from adding a pixel: 100.005 gives 100, not 101.
  const int width = std::clamp(static_cast<int>(std::ceil(w - 0.01f)), 1, kMaxRasterPixels);
  const int height = std::clamp(static_cast<int>(std::ceil(h - 0.01f)), 1, kMaxRasterPixels);
  // The stream reads picture.svg in place, so the string must not change before the close below.
  SDL_RWops* data = SDL_RWFromConstMem(picture.svg.data(), static_cast<int>(picture.svg.size()));
  SDL_Surface* surface = data != nullptr ? IMG_LoadSizedSVG_RW(data, width, height) : nullptr;
  if (data != nullptr) SDL_RWclose(data);
  if (surface == nullptr) {
    // A failed redraw keeps the texture already made; only a failed first raster marks the picture
    // as failed.
    if (picture.texture == nullptr) {
      Fail(sprite, picture, "cannot draw the SVG " + PathOf(sprite) + ": " + IMG_GetError());
    }
    return;
  }
  Adopt(picture, surface);
  SDL_FreeSurface(surface);
}

}  // namespace eng::sdl
