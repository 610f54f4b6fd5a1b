// The backend's text: fonts, the shared layout, and the measurer the engine's
// labels ask for their preferred size (cached, so asking every frame is cheap).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/FontLibrary.h"
#include "platform/backend/sdl/TextLayout.h"
#include "platform/scene/TextMeasurer.h"

namespace eng::sdl {

// FNV-1a, for cache keys of strings and the numbers beside them.
class Hasher {
 public:
  void Bytes(const void* data, size_t size);
  void String(const std::string& s) { Bytes(s.data(), s.size()); }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof(v));
  }
  uint64_t Get() const { return m_Hash; }

 private:
  uint64_t m_Hash = 14695981039346656037ull;
};

class TextSystem : public TextMeasurer {
 public:
  explicit TextSystem(const std::string& language);

  // Layout units to pixels: the screen's width in pixels over 640.
  void SetPixelsPerUnit(float pixelsPerUnit) {
    if (pixelsPerUnit > 0.0f) m_PixelsPerUnit = pixelsPerUnit;
  }
  float PixelsPerUnit() const { return m_PixelsPerUnit; }

  Vec2 Measure(const std::string& text, const TextStyle& style, float wrapWidth) const override;

  FontLibrary& Fonts() { return m_Fonts; }
  TextLayouter& Layouter() { return m_Layouter; }
  bool CanDraw() const { return m_Fonts.HasText(); }

  // Forgets measurements not asked for in a while and closes fonts not used.
  void EndFrame();

 private:
  struct Measured {
    std::string text;
    TextStyle style;
    float wrapWidth = 0.0f;
    float pixelsPerUnit = 0.0f;
    Vec2 size;
    uint64_t lastFrame = 0;
  };

  // Measure is const for the engine, but laying text out opens fonts and fills
  // scratch space; the cache and the layout machinery are therefore mutable.
  mutable FontLibrary m_Fonts;
  mutable TextLayouter m_Layouter;
  std::unique_ptr<TextMeasurer> m_Fallback;
  float m_PixelsPerUnit = 1.0f;
  uint64_t m_Frame = 0;
  mutable std::unordered_map<uint64_t, Measured> m_Measured;
  mutable TextLayout m_Scratch;
};

}  // namespace eng::sdl
