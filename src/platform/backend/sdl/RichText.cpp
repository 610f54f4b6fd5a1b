/*
 * Makes one left-to-right pass over a label's string and cuts it into styled runs. At each '<' the
 * parser tries to read a tag: a recognised one changes the stack of open tags and yields no run,
 * while anything else goes out as visible text. After each accepted tag the current style is
 * rebuilt from the whole stack, so closing a tag brings back whatever the enclosing ones set. Runs
 * hold byte offsets into the source string, not copies of it, and tag bytes are left as gaps
 * between them.
 */
#include "platform/backend/sdl/RichText.h"

#include <cstdlib>
#include <string_view>

namespace eng::sdl {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
  TagKind kind;
  uint32_t rgba;
  float size;
};

// Counts the bytes between the brackets; a longer candidate is shown as text.
constexpr size_t kMaxTagLength = 32;
constexpr size_t kMaxOpenTags = 32;
constexpr float kMaxSize = 1000.0f;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// Six digits get full opacity appended: "#ff0000" becomes 0xFF0000FF, while "#ff000080" is kept as
// 0xFF000080. `rgba` is written only once every digit has parsed.
bool ParseColor(std::string_view v, uint32_t& rgba) {
  v = Unquoted(v);
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
  uint32_t value = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    const int d = HexDigit(v[i]);
    if (d < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  rgba = v.size() == 7 ? (value << 8) | 0xFFu : value;
  return true;
}

bool ParseSize(std::string_view v, float& size) {
  v = Unquoted(v);
  if (v.empty() || v.size() > 8) return false;
  // The view is not null-terminated, but strtof needs a terminator; eight characters at most leave
  // the ninth byte zero.
  char buffer[9] = {};
  v.copy(buffer, v.size());
  char* end = nullptr;
  const float parsed = std::strtof(buffer, &end);
  // The whole value must be a number, so "24px" fails at the 'p'. Writing the test as !(parsed >
  // 0) also turns away NaN, and the upper bound turns away infinity.
  if (end != buffer + v.size() || !(parsed > 0.0f) || parsed > kMaxSize) return false;
  size = parsed;
  return true;
}

// Recognises the inside of an opening tag ("b", "color=#ff0000", ...).
bool ParseOpening(std::string_view body, OpenTag& tag) {
  if (body == "b") {
    tag = {TagKind::Bold, 0, 0};
    return true;
  }
  if (body == "i") {
    tag = {TagKind::Italic, 0, 0};
    return true;
  }
  if (body.substr(0, 6) == "color=") {
    tag = {TagKind::Color, 0, 0};
    return ParseColor(body.substr(6), tag.rgba);
  }
  if (body.substr(0, 5) == "size=") {
    tag = {TagKind::Size, 0, 0};
    return ParseSize(body.substr(5), tag.size);
  }
  return false;
}

bool ParseClosing(std::string_view body, TagKind& kind) {
  if (body == "/b")
    kind = TagKind::Bold;
  else if (body == "/i")
    kind = TagKind::Italic;
  else if (body == "/color")
    kind = TagKind::Color;
  else if (body == "/size")
    kind = TagKind::Size;
  else
    return false;
  return true;
}

// Tags apply from outermost to innermost, so a later colour or size overwrites an earlier one,
// while bold and italic just add up.
RunStyle StyleOf(const OpenTag* tags, size_t count, float baseSize) {
  RunStyle style;
  style.size = baseSize;
  for (size_t i = 0; i < count; ++i) {
    switch (tags[i].kind) {
      case TagKind::Bold:
        style.bold = true;
        break;
      case TagKind::Italic:
        style.italic = true;
        break;
      case TagKind::Color:
        style.hasColor = true;
        style.rgba = tags[i].rgba;
        break;
      case TagKind::Size:
        style.size = tags[i].size;
        break;
    }
  }
  return style;
}

class Parser {
 public:
  Parser(const std::string& text, float baseSize, std::vector<StyledRun>& runs)
      : m_Text(text), m_BaseSize(baseSize), m_Runs(runs) {}

  void Run() {
    m_Style = StyleOf(m_Tags, 0, m_BaseSize);
    size_t i = 0;
    while (i < m_Text.size()) {
      if (m_Text[i] == '<') {
        const size_t consumed = TryTag(i);
        if (consumed > 0) {
          i += consumed;
          continue;
        }
      }
      Visible(i, i + 1);
      ++i;
    }
  }

 private:
  // Returns the tag's length when the text at `at` is a tag we understand.
  size_t TryTag(size_t at) {
    const size_t close = m_Text.find('>', at + 1);
    if (close == std::string::npos || close - at - 1 > kMaxTagLength) return 0;
    const std::string_view body(m_Text.data() + at + 1, close - at - 1);
    // In "a < b <i>x" the first '<' would pair with the '>' of <i>. Refusing it shows that '<' as
    // text and lets <i> be tried by itself.
    if (body.find('<') != std::string_view::npos) return 0;
    OpenTag tag{};
    TagKind kind{};
    if (ParseOpening(body, tag)) {
      // With the stack full, the tag is shown as text rather than written past the array.
      if (m_TagCount == kMaxOpenTags) return 0;
      m_Tags[m_TagCount++] = tag;
    } else if (ParseClosing(body, kind)) {
      if (!CloseInnermost(kind)) return 0;
    } else {
      return 0;
    }
    m_Style = StyleOf(m_Tags, m_TagCount, m_BaseSize);
    return close - at + 1;
  }

  bool CloseInnermost(TagKind kind) {
    // Tags may close out of order: in "<b><i>x</b>y" the bold entry is taken from under the italic
    // one, and y stays italic.
    for (size_t i = m_TagCount; i > 0; --i) {
      if (m_Tags[i - 1].kind != kind) continue;
      for (size_t j = i - 1; j + 1 < m_TagCount; ++j) m_Tags[j] = m_Tags[j + 1];
      --m_TagCount;
      return true;
    }
    return false;
  }

  void Visible(size_t begin, size_t end) {
    // Extends the last run only when the bytes touch and the style matches. In "a<b></b>c" the
    // styles match but the tags lie between, giving [0,1) and [8,9). Multi-byte characters arrive
    // byte by byte and stay in one run, as no tag can split them.
    if (!m_Runs.empty() && m_Runs.back().end == begin && m_Runs.back().style == m_Style) {
      m_Runs.back().end = end;
      return;
    }
    m_Runs.push_back({begin, end, m_Style});
  }

  const std::string& m_Text;
  float m_BaseSize;
  std::vector<StyledRun>& m_Runs;
  OpenTag m_Tags[kMaxOpenTags] = {};
  size_t m_TagCount = 0;
  RunStyle m_Style;
};

}  // namespace

void ParseRichText(const std::string& text, bool richText, float baseSize,
                   std::vector<StyledRun>& runs) {
  runs.clear();
  if (text.empty()) return;
  if (!richText) {
    RunStyle style;
    style.size = baseSize;
    runs.push_back({0, text.size(), style});
    return;
  }
  Parser(text, baseSize, runs).Run();
}

bool AnyRunColored(const std::vector<StyledRun>& runs) {
  for (const StyledRun& run : runs) {
    if (run.style.hasColor) return true;
  }
  return false;
}

}  // namespace eng::sdl
