/*
 * Answers size queries for labels by laying the text out and caching the result under a hash of
 * the inputs. Without a text font, the query goes to the approximate measurer instead. EndFrame
 * advances the frame counter that stamps cache entries and drops the stale ones.
 */
#include "platform/backend/sdl/TextSystem.h"

namespace eng::sdl {

namespace {

// Measurements and fonts unused for this many frames are let go.
constexpr uint64_t kForgetAfterFrames = 300;

bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.fontSize == b.fontSize && a.richText == b.richText && a.lineSpacing == b.lineSpacing;
}

}  // namespace

void Hasher::Bytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    m_Hash ^= bytes[i];
    m_Hash *= 1099511628211ull;
  }
}

TextSystem::TextSystem(const std::string& language)
    : m_Fonts(language), m_Layouter(m_Fonts), m_Fallback(MakeApproximateTextMeasurer()) {}

Vec2 TextSystem::Measure(const std::string& text, const TextStyle& style, float wrapWidth) const {
  if (!m_Fonts.HasText()) return m_Fallback->Measure(text, style, wrapWidth);
  Hasher h;
  h.String(text);
  h.Value(style.fontSize);
  h.Value(style.richText);
  h.Value(style.lineSpacing);
  h.Value(wrapWidth);
  h.Value(m_PixelsPerUnit);
  Measured& entry = m_Measured[h.Get()];
  // Two inputs can share a hash, so the stored inputs are compared in full; lastFrame 0 marks an
  // entry that operator[] has just created.
  if (entry.lastFrame != 0 && entry.text == text && SameStyle(entry.style, style) &&
      entry.wrapWidth == wrapWidth && entry.pixelsPerUnit == m_PixelsPerUnit) {
    // Stamped one ahead, so that a use in frame 0 differs from the unfilled value 0.
    entry.lastFrame = m_Frame + 1;
    return entry.size;
  }
  const float wrapPixels = wrapWidth > 0.0f ? wrapWidth * m_PixelsPerUnit : 0.0f;
  m_Layouter.Layout(text, style, m_PixelsPerUnit, wrapPixels, m_Scratch);
  entry.text = text;
  entry.style = style;
  entry.wrapWidth = wrapWidth;
  entry.pixelsPerUnit = m_PixelsPerUnit;
  entry.size = {m_Scratch.width / m_PixelsPerUnit, m_Scratch.height / m_PixelsPerUnit};
  entry.lastFrame = m_Frame + 1;
  return entry.size;
}

void TextSystem::EndFrame() {
  ++m_Frame;
  // An entry stamped 10 survives the sweep at frame 300, since 310 < 300 is false, and goes at
  // 360.
  if (m_Frame % 60 == 0) {
    for (auto it = m_Measured.begin(); it != m_Measured.end();) {
      if (it->second.lastFrame + kForgetAfterFrames < m_Frame)
        it = m_Measured.erase(it);
      else
        ++it;
    }
  }
  m_Fonts.Trim();
}

}  // namespace eng::sdl
