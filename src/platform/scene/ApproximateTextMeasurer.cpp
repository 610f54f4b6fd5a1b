/*
 * Estimates the size of a text from its characters alone, without font data. Measure decodes the
 * string one code point at a time, gives each a fixed share of the font size, and tracks the
 * widest line and the line count.
 */
#include <algorithm>

#include "platform/scene/TextMeasurer.h"

namespace eng {

namespace {

// Decodes one UTF-8 code point at `i`, advancing it; invalid bytes count as one character.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
  uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
  ++i;
  for (; extra > 0 && i < s.size(); --extra, ++i) {
    const auto cc = static_cast<unsigned char>(s[i]);
    // The offending byte is not consumed, so the next call decodes it as a character of its own.
    if ((cc & 0xC0) != 0x80) break;
    cp = (cp << 6) | (cc & 0x3Fu);
  }
  return cp;
}

bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x1F300 && cp <= 0x1FAFF);
}

class ApproximateTextMeasurer : public TextMeasurer {
 public:
  Vec2 Measure(const std::string& text, const TextStyle& style, float wrapWidth) const override {
    const float lineHeight = style.fontSize * 1.2f * style.lineSpacing;
    float widest = 0.0f;
    float line = 0.0f;
    int lines = text.empty() ? 0 : 1;
    size_t i = 0;
    bool inTag = false;
    while (i < text.size()) {
      const uint32_t cp = NextCodePoint(text, i);
      if (style.richText && cp == '<') inTag = true;
      if (inTag) {
        if (cp == '>') inTag = false;
        continue;
      }
      if (cp == '\n') {
        widest = std::max(widest, line);
        line = 0.0f;
        ++lines;
        continue;
      }
      const float w = style.fontSize * (IsWide(cp) ? 1.0f : 0.55f);
      // Lines break between any two characters, not at words. Requiring line > 0 keeps a character
      // wider than wrapWidth from leaving an empty line before it.
      if (wrapWidth > 0.0f && line > 0.0f && line + w > wrapWidth) {
        widest = std::max(widest, line);
        line = 0.0f;
        ++lines;
      }
      line += w;
    }
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * lineHeight};
  }
};

}  // namespace

std::unique_ptr<TextMeasurer> MakeApproximateTextMeasurer() {
  return std::make_unique<ApproximateTextMeasurer>();
}

}  // namespace eng
