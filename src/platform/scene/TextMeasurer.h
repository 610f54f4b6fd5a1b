// Measures text the way the backend draws it, so layout and drawing agree.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace eng {

struct TextStyle {
  float fontSize = 28.0f;
  bool richText = false;
  float lineSpacing = 1.0f;  // Multiplier of the font's line height.
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Size of `text` laid out with the style; wrapWidth <= 0 means no wrapping.
  virtual Vec2 Measure(const std::string& text, const TextStyle& style, float wrapWidth) const = 0;
};

// A deterministic measurer for runs without fonts: Latin characters are half an
// em wide, wide (CJK) characters one em, lines 1.2 em high.
std::unique_ptr<TextMeasurer> MakeApproximateTextMeasurer();

}  // namespace eng
