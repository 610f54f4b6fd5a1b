// Splits a label's string into runs of one style. Labels with rich text on
// understand <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa> and <size=N> (N in
// layout units), each closed by its </tag>; anything else is shown as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::sdl {

struct RunStyle {
  bool bold = false;
  bool italic = false;
  bool hasColor = false;
  uint32_t rgba = 0xFFFFFFFFu;  // Meaningful when hasColor.
  float size = 0.0f;            // Layout units.

  bool operator==(const RunStyle& o) const {
    return bold == o.bold && italic == o.italic && hasColor == o.hasColor && rgba == o.rgba &&
           size == o.size;
  }
};

// Bytes [begin, end) of the source string, drawn in `style`.
struct StyledRun {
  size_t begin = 0;
  size_t end = 0;
  RunStyle style;
};

// Fills `runs` (cleared first) with the visible text of `text`. Without rich
// text the whole string is one run of the base size.
void ParseRichText(const std::string& text, bool richText, float baseSize,
                   std::vector<StyledRun>& runs);

// True when any run carries its own colour (such labels bake colours in).
bool AnyRunColored(const std::vector<StyledRun>& runs);

}  // namespace eng::sdl
