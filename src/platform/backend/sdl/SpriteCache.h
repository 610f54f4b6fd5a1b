// Turns sprites into renderer textures, each picture decoded once and shared by
// every sprite that shows it: colour emoji drawn at their native 136 x 128,
// SVG files rasterised at the size they are shown, PNG files as they are.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/scene/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng::sdl {

class FontLibrary;

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, FontLibrary& fonts, std::string assetsDir);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The texture for `sprite` shown at about `shownPixels`; null (logged once)
  // when its picture cannot be read. An SVG shown clearly larger than it was
  // rasterised is rasterised again, never smaller.
  SDL_Texture* Get(const Sprite& sprite, Vec2 shownPixels);
  // Where a sprite's file is read from.
  std::string PathOf(const Sprite& sprite) const;

 private:
  struct Picture {
    SpriteKind kind = SpriteKind::Png;
    std::string source;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::string svg;  // The file, kept for rasterising at a new size.
    bool failed = false;
  };

  Picture& Find(const Sprite& sprite);
  void Load(const Sprite& sprite, Picture& picture, Vec2 shownPixels);
  void RasteriseSvg(const Sprite& sprite, Picture& picture, Vec2 shownPixels);
  void Adopt(Picture& picture, SDL_Surface* surface);
  void Fail(const Sprite& sprite, Picture& picture, const std::string& why);

  SDL_Renderer* m_Renderer;
  FontLibrary& m_Fonts;
  std::string m_AssetsDir;
  std::unordered_map<std::string, Picture> m_BySource;
  std::unordered_map<const Sprite*, Picture*> m_BySprite;
};

}  // namespace eng::sdl
