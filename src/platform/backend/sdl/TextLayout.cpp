/*
 * Breaks rich text into positioned lines and draws them into an ARGB surface. Layout parses the
 * text into styled runs, splits those into clusters that wrapping must not cut, joins clusters
 * into pieces that are measured as one string, fills lines with the pieces and finally sets the
 * vertical positions. Each step reads what the one before left in m_Runs, m_Clusters and m_Pieces,
 * which refer to each other by index, so the order is fixed. The finished layout holds byte
 * offsets rather than characters, so Rasterise must be given the same text again.
 */
#include "platform/backend/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/SurfaceBlit.h"

namespace eng::sdl {

namespace {

constexpr float kFitSlack = 0.01f;  // Pixels; absorbs float noise between measure and draw.
constexpr int kMaxEmPixels = 1024;

// Decodes one UTF-8 character at `i` and advances past it; a malformed byte
// reads as U+FFFD and is one character on its own (as SDL_ttf treats it).
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  int length = 0;
  uint32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // Bytes 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only begin overlong
  // forms, so all of these fall through to U+FFFD.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07u;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text uses up its lead byte only; the bytes after it are
  // then decoded one by one.
  if (i + static_cast<size_t>(length) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    cp = (cp << 6) | (c & 0x3Fu);
  }
  i += static_cast<size_t>(length);
  return cp;
}

bool InRange(uint32_t cp, uint32_t lo, uint32_t hi) { return cp >= lo && cp <= hi; }

// Marks that belong to the character before them.
bool Joins(uint32_t cp) {
  // Combining marks, variation selectors, the zero-width joiner, skin tones and tag characters.
  return InRange(cp, 0x0300, 0x036F) || InRange(cp, 0x1AB0, 0x1AFF) ||
         InRange(cp, 0x20D0, 0x20FF) || InRange(cp, 0xFE00, 0xFE0F) ||
         InRange(cp, 0xFE20, 0xFE2F) || cp == 0x200D || InRange(cp, 0x1F3FB, 0x1F3FF) ||
         InRange(cp, 0xE0020, 0xE007F) || InRange(cp, 0xE0100, 0xE01EF);
}

// Flags are written as two of these in a row; BuildClusters pairs them.
bool IsRegionalIndicator(uint32_t cp) { return InRange(cp, 0x1F1E6, 0x1F1FF); }

// Older symbols such as U+2764 lie outside this range and ask for a colour font only when U+FE0F
// follows them.
bool IsEmojiBase(uint32_t cp) { return InRange(cp, 0x1F000, 0x1FAFF); }

// Scripts written without spaces: a line may break between any two characters.
bool IsWide(uint32_t cp) {
  return InRange(cp, 0x2E80, 0x2FDF) || InRange(cp, 0x3000, 0x303F) ||
         InRange(cp, 0x3040, 0x30FF) || InRange(cp, 0x31F0, 0x31FF) ||
         InRange(cp, 0x3400, 0x4DBF) || InRange(cp, 0x4E00, 0x9FFF) ||
         InRange(cp, 0xF900, 0xFAFF) || InRange(cp, 0xFF00, 0xFFEF) ||
         InRange(cp, 0x20000, 0x3FFFF) || IsEmojiBase(cp);
}

// Punctuation that may not start a line (closing marks, small kana, the long vowel mark).
bool NoBreakBefore(uint32_t cp) {
  switch (cp) {
    case ',':
    case '.':
    case ':':
    case ';':
    case '!':
    case '?':
    case ')':
    case ']':
    case '}':
    case 0x2019:
    case 0x201D:
    case 0x2026:
    case 0x00BB:
    case 0x3001:
    case 0x3002:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3015:
    case 0x3017:
    case 0x3019:
    case 0x301B:
    case 0x30FB:
    case 0x30FC:
    case 0x3005:
    case 0x309D:
    case 0x309E:
    case 0x30FD:
    case 0x30FE:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    case 0xFF3D:
    case 0xFF5D:
    case 0xFF5E:
      return true;
    default:
      break;
  }
  static const uint32_t kSmallKana[] = {
      0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1,
      0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
  return std::find(std::begin(kSmallKana), std::end(kSmallKana), cp) != std::end(kSmallKana);
}

// Opening marks that may not end a line.
bool NoBreakAfter(uint32_t cp) {
  switch (cp) {
    case '(':
    case '[':
    case '{':
    case 0x2018:
    case 0x201C:
    case 0x00AB:
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3014:
    case 0x3016:
    case 0x3018:
    case 0x301A:
    case 0xFF08:
    case 0xFF3B:
    case 0xFF5B:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TextLayout::Clear() {
  segments.clear();
  lines.clear();
  width = 0.0f;
  height = 0.0f;
  maxEm = 0.0f;
  colored = false;
}

// Font size in whole pixels: size 14 at 1.5 pixels per unit gives 21. The lower limit of 1 means a
// size of zero still yields a usable em. Layout must have set m_PixelsPerUnit and m_Runs first.
int TextLayouter::EmPixels(int run) const {
  const float pixels = m_Runs[run].style.size * m_PixelsPerUnit;
  return std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxEmPixels);
}

void TextLayouter::Layout(const std::string& text, const TextStyle& style, float pixelsPerUnit,
                          float wrapPixels, TextLayout& out) {
  out.Clear();
  m_PixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  ParseRichText(text, style.richText, style.fontSize, m_Runs);
  // The cleared layout has zero width, for which Rasterise returns null.
  if (m_Runs.empty()) return;
  out.colored = AnyRunColored(m_Runs);
  BuildClusters(text, m_PixelsPerUnit);
  BuildPieces(text);
  FillLines(text, wrapPixels, out);
  FinishLines(style, m_PixelsPerUnit, out);
}

// Splits each run into the smallest units that wrapping may separate. A character either extends
// the last cluster or starts a new one, and clusters do not cross runs, since each has a single
// style.
void TextLayouter::BuildClusters(const std::string& text, float /*pixelsPerUnit*/) {
  m_Clusters.clear();
  uint32_t previous = 0;
  for (int r = 0; r < static_cast<int>(m_Runs.size()); ++r) {
    size_t i = m_Runs[r].begin;
    while (i < m_Runs[r].end) {
      const size_t begin = i;
      const uint32_t cp = DecodeUtf8(text, i);
      // The decoder sees the whole text, so a sequence that crosses the end of the run is cut
      // there.
      i = std::min(i, m_Runs[r].end);
      // A carriage return starts no cluster, so "\r\n" ends one line, not two.
      if (cp == '\r') continue;
      // Marks extend the cluster before them, and a zero-width joiner also pulls in the character
      // after it, so a joined emoji stays whole. A regional indicator is four bytes long, so the
      // length test allows a second one but not a third: six in a row make three flags. After a
      // space or newline, a mark starts its own cluster.
      const bool attach = !m_Clusters.empty() && m_Clusters.back().run == r &&
                          m_Clusters.back().kind != ClusterKind::Newline &&
                          m_Clusters.back().kind != ClusterKind::Space &&
                          (Joins(cp) || previous == 0x200D ||
                           (IsRegionalIndicator(cp) && IsRegionalIndicator(previous) &&
                            m_Clusters.back().end - m_Clusters.back().begin == 4));
      previous = cp;
      if (attach) {
        Cluster& last = m_Clusters.back();
        last.end = i;
        if (cp == 0xFE0F || InRange(cp, 0x1F3FB, 0x1F3FF)) last.preferColor = true;
        continue;
      }
      Cluster c;
      c.begin = begin;
      c.end = i;
      c.first = cp;
      c.run = r;
      // The order matters: '\n' is also below 0x20, and U+3000 is also in IsWide's ranges, so each
      // must be tested before the wider case.
      if (cp == '\n')
        c.kind = ClusterKind::Newline;
      else if (cp == ' ' || cp < 0x20 || cp == 0x3000)
        c.kind = ClusterKind::Space;
      else if (IsWide(cp))
        c.kind = ClusterKind::Wide;
      c.preferColor = IsEmojiBase(cp) || IsRegionalIndicator(cp);
      c.noBreakBefore = NoBreakBefore(cp);
      c.noBreakAfter = NoBreakAfter(cp);
      m_Clusters.push_back(c);
    }
  }
  // Fonts are picked in a second pass because a later character of a cluster can still set
  // preferColor, as U+FE0F does after U+2764.
  for (Cluster& c : m_Clusters) {
    const RunStyle& style = m_Runs[c.run].style;
    const int em = EmPixels(c.run);
    if (c.kind == ClusterKind::Space || c.kind == ClusterKind::Newline) {
      c.font = m_Fonts.Primary(style.bold, style.italic, em);
    } else {
      c.font = m_Fonts.Pick(c.first, style.bold, style.italic, em, c.preferColor);
    }
  }
}

// Groups neighbouring clusters that share a run and a font and have no break between them. A piece
// is measured and drawn as one string, so its width includes any spacing SDL_ttf applies between
// glyphs.
void TextLayouter::BuildPieces(const std::string& text) {
  m_Pieces.clear();
  const auto blank = [](const Cluster& c) {
    return c.kind == ClusterKind::Space || c.kind == ClusterKind::Newline;
  };
  for (size_t i = 0; i < m_Clusters.size(); ++i) {
    const Cluster& c = m_Clusters[i];
    bool breakBefore = true;
    bool samePiece = false;
    if (i > 0) {
      const Cluster& p = m_Clusters[i - 1];
      const bool wide = c.kind == ClusterKind::Wide || p.kind == ClusterKind::Wide;
      // "ab cd" gives the pieces "ab", " " and "cd", and of the last two only "cd" may start a
      // line, so the space stays at the end of the line before. A newline always allows a break
      // after it; elsewhere the punctuation rules win, even after a space.
      breakBefore = p.kind == ClusterKind::Newline ||
                    (!c.noBreakBefore && !p.noBreakAfter &&
                     ((blank(p) && !blank(c)) || (wide && !blank(p) && !blank(c))));
      // Two wide clusters stay separate pieces even where no break is allowed, as between an
      // ideograph and U+3002; FillLines then keeps them together.
      samePiece = !breakBefore && c.kind != ClusterKind::Newline &&
                  p.kind != ClusterKind::Newline && blank(c) == blank(p) && c.run == p.run &&
                  c.font.font == p.font.font && c.font.scale == p.font.scale &&
                  (c.kind != ClusterKind::Wide || p.kind != ClusterKind::Wide);
    }
    if (samePiece) {
      ++m_Pieces.back().clusterCount;
      continue;
    }
    Piece piece;
    piece.firstCluster = i;
    piece.clusterCount = 1;
    piece.breakBefore = breakBefore;
    m_Pieces.push_back(piece);
  }
  for (Piece& piece : m_Pieces) {
    const Cluster& first = m_Clusters[piece.firstCluster];
    if (first.kind == ClusterKind::Newline) continue;
    const Cluster& last = m_Clusters[piece.firstCluster + piece.clusterCount - 1];
    piece.width = MeasureBytes(text, first.begin, last.end, first.font);
  }
}

// Copies the bytes because TTF_SizeUTF8 needs a terminated string. SDL reports the width at the
// font's own size, so 136 pixels at scale 0.25 count as 34. A null font or a failed measurement
// counts as zero width.
float TextLayouter::MeasureBytes(const std::string& text, size_t begin, size_t end,
                                 const FontChoice& font) {
  if (font.font == nullptr || end <= begin) return 0.0f;
  m_Scratch.assign(text, begin, end - begin);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font.font, m_Scratch.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w) * font.scale;
}

// The segments of a line are contiguous, so a line starts at the current segment count. Place adds
// to the last line, so this must run before the first Place.
void TextLayouter::NewLine(TextLayout& out) {
  LayoutLine line;
  line.first = out.segments.size();
  out.lines.push_back(line);
  m_PenX = 0.0f;
}

// Needs at least one cluster, all of one run and font, because the segment takes both from the
// first.
void TextLayouter::Place(size_t firstCluster, size_t count, float width, TextLayout& out) {
  const Cluster& first = m_Clusters[firstCluster];
  const Cluster& last = m_Clusters[firstCluster + count - 1];
  const RunStyle& style = m_Runs[first.run].style;
  LayoutSegment segment;
  segment.begin = first.begin;
  segment.end = last.end;
  segment.font = first.font;
  segment.x = m_PenX;
  segment.width = width;
  segment.em = EmPixels(first.run);
  segment.hasColor = style.hasColor;
  segment.rgba = style.rgba;
  segment.blank = first.kind == ClusterKind::Space || first.kind == ClusterKind::Newline;
  out.segments.push_back(segment);
  LayoutLine& line = out.lines.back();
  ++line.count;
  m_PenX += width;
  // Blanks move the pen but not the line width, so trailing spaces do not shift centred or
  // right-aligned text. Once a word follows, the blanks before it are counted.
  if (!segment.blank) line.width = m_PenX;
}

// Splits a piece that is too wide between its clusters, putting the longest prefix that fits on
// each line. At a wrap width of 50, ten clusters of 8 pixels each go six (48) on the first line
// and four (32) on the next.
void TextLayouter::PlaceSplitting(const std::string& text, const Piece& piece, float wrapPixels,
                                  TextLayout& out) {
  size_t first = piece.firstCluster;
  size_t count = piece.clusterCount;
  float width = piece.width;
  const FontChoice& font = m_Clusters[first].font;
  while (count > 0) {
    if (m_PenX + width <= wrapPixels + kFitSlack) {
      Place(first, count, width, out);
      return;
    }
    size_t fit = 0;
    float fitWidth = 0.0f;
    // Stops short of `count`, as the whole piece has just failed to fit. Each prefix is measured
    // as one string, because that is how it will be drawn.
    for (size_t k = 1; k < count; ++k) {
      const float w =
          MeasureBytes(text, m_Clusters[first].begin, m_Clusters[first + k - 1].end, font);
      if (m_PenX + w > wrapPixels + kFitSlack) break;
      fit = k;
      fitWidth = w;
    }
    // If the line already holds something, try again on an empty one. On an empty line one cluster
    // is placed even though it is too wide; otherwise the loop would never end.
    if (fit == 0) {
      if (out.lines.back().count > 0) {
        NewLine(out);
        continue;
      }
      fit = 1;
      fitWidth = MeasureBytes(text, m_Clusters[first].begin, m_Clusters[first].end, font);
    }
    Place(first, fit, fitWidth, out);
    first += fit;
    count -= fit;
    // Reached when the last cluster was forced onto an empty line. Going on would add an empty
    // line and index before the remaining clusters.
    if (count == 0) return;
    NewLine(out);
    width = MeasureBytes(text, m_Clusters[first].begin, m_Clusters[first + count - 1].end, font);
  }
}

// Puts as much as fits on each line before starting the next. With a wrap width of zero or less,
// only newlines end a line.
void TextLayouter::FillLines(const std::string& text, float wrapPixels, TextLayout& out) {
  NewLine(out);
  const bool wrap = wrapPixels > 0.0f;
  size_t i = 0;
  while (i < m_Pieces.size()) {
    const Piece& piece = m_Pieces[i];
    if (m_Clusters[piece.firstCluster].kind == ClusterKind::Newline) {
      // The newline becomes a blank segment of the line it ends, which gives an otherwise empty
      // line its font size. Text that ends in a newline therefore gets one more line, without
      // segments.
      Place(piece.firstCluster, piece.clusterCount, 0.0f, out);
      NewLine(out);
      ++i;
      continue;
    }
    // An atom is what must stay on one line: pieces up to the next break opportunity.
    size_t end = i + 1;
    while (end < m_Pieces.size() && !m_Pieces[end].breakBefore &&
           m_Clusters[m_Pieces[end].firstCluster].kind != ClusterKind::Newline) {
      ++end;
    }
    // `ink` leaves out spaces at the end of the atom: a 40-pixel word with a 5-pixel space still
    // fits a width of 42, and the next word then wraps.
    float ink = 0.0f;
    float running = 0.0f;
    for (size_t k = i; k < end; ++k) {
      running += m_Pieces[k].width;
      const ClusterKind kind = m_Clusters[m_Pieces[k].firstCluster].kind;
      if (kind != ClusterKind::Space) ink = running;
    }
    // Moving to a new line helps only if this one already holds something.
    if (wrap && out.lines.back().count > 0 && m_PenX + ink > wrapPixels + kFitSlack) {
      NewLine(out);
    }
    // Tested again after the possible new line: an atom that is still too wide has to be split
    // inside its pieces.
    const bool tooLong = wrap && m_PenX + ink > wrapPixels + kFitSlack;
    for (size_t k = i; k < end; ++k) {
      const Piece& p = m_Pieces[k];
      if (tooLong && m_Clusters[p.firstCluster].kind != ClusterKind::Space) {
        PlaceSplitting(text, p, wrapPixels, out);
      } else {
        Place(p.firstCluster, p.clusterCount, p.width, out);
      }
    }
    i = end;
  }
}

// Sets heights and baselines from the largest em on each line. The minimum spacing of 0.1 keeps
// line heights above zero.
void TextLayouter::FinishLines(const TextStyle& style, float pixelsPerUnit, TextLayout& out) {
  const float spacing = std::max(style.lineSpacing, 0.1f);
  const float baseEm = std::clamp(std::round(style.fontSize * pixelsPerUnit), 1.0f,
                                  static_cast<float>(kMaxEmPixels));
  float top = 0.0f;
  for (LayoutLine& line : out.lines) {
    float em = 0.0f;
    for (size_t s = line.first; s < line.first + line.count; ++s) {
      em = std::max(em, static_cast<float>(out.segments[s].em));
    }
    // EmPixels returns at least 1, so zero means the line has no segments; it takes the style's
    // own size.
    if (em == 0.0f) em = baseEm;
    line.em = em;
    line.top = top;
    line.height = em * kLineHeightEm * spacing;
    // Extra spacing is shared equally above and below the text. At spacing 2 the line is twice its
    // natural height, with a quarter of that total above the text and a quarter below. A spacing
    // under 1 makes the offset negative.
    line.baseline = top + (line.height - em * kLineHeightEm) * 0.5f + em * kBaselineEm;
    top += line.height;
    out.width = std::max(out.width, line.width);
    out.maxEm = std::max(out.maxEm, em);
  }
  out.height = top;
}

// The caller frees the returned surface. Text of blanks alone has zero layout width and gives
// null. The new surface starts fully transparent, which BlendOver relies on for clean glyph edges.
SDL_Surface* TextLayouter::Rasterise(const std::string& text, const TextLayout& layout,
                                     TextAnchor alignment, uint32_t defaultRgb, int padX,
                                     int padY) {
  if (layout.width <= 0.0f || layout.height <= 0.0f) return nullptr;
  const int width = static_cast<int>(std::ceil(layout.width)) + 2 * padX;
  const int height = static_cast<int>(std::ceil(layout.height)) + 2 * padY;
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (target == nullptr) return nullptr;
  float align = 0.0f;
  // Only the horizontal part of the anchor counts here; left anchors keep 0.
  switch (alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      align = 0.5f;
      break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      align = 1.0f;
      break;
    default:
      break;
  }
  for (const LayoutLine& line : layout.lines) {
    // In a layout 100 wide, a centred line of 60 starts 20 pixels after the padding.
    const float lineX = static_cast<float>(padX) + align * (layout.width - line.width);
    for (size_t s = line.first; s < line.first + line.count; ++s) {
      const LayoutSegment& segment = layout.segments[s];
      if (segment.blank || segment.font.font == nullptr) continue;
      const uint32_t rgb = segment.hasColor ? segment.rgba >> 8 : defaultRgb;
      // Glyphs are rendered opaque and the run's alpha, the lowest byte of rgba, goes to
      // BlendOver, so it is applied once.
      const uint8_t alpha = segment.hasColor ? static_cast<uint8_t>(segment.rgba & 0xFFu) : 255;
      const SDL_Color color{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb), 255};
      m_Scratch.assign(text, segment.begin, segment.end - segment.begin);
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(segment.font.font, m_Scratch.c_str(), color);
      if (glyphs == nullptr) continue;
      // SDL_ttf puts the baseline one ascent below the top of the glyph surface. Subtracting the
      // scaled ascent lines up fonts of different sizes: padding 2, baseline 30 and ascent 24 put
      // the top at 8.
      const float ascent =
          static_cast<float>(TTF_FontAscent(segment.font.font)) * segment.font.scale;
      const int x = static_cast<int>(std::lround(lineX + segment.x));
      const int y =
          static_cast<int>(std::lround(static_cast<float>(padY) + line.baseline - ascent));
      if (segment.font.scale != 1.0f) {
        // ScaleSurface returns a new surface, so the unscaled glyphs are freed here. If scaling
        // fails, only this segment is left out.
        SDL_Surface* scaled = ScaleSurface(glyphs, segment.font.scale);
        SDL_FreeSurface(glyphs);
        glyphs = scaled;
        if (glyphs == nullptr) continue;
      }
      BlendOver(glyphs, target, x, y, alpha);
      SDL_FreeSurface(glyphs);
    }
  }
  return target;
}

}  // namespace eng::sdl
