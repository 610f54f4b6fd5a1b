// Lays a label's text out into lines of measured glyph runs and draws that
// layout into a surface. Measuring and drawing share this one layout, so the
// size the engine asks for is the size that is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/sdl/FontLibrary.h"
#include "platform/backend/sdl/RichText.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/TextMeasurer.h"

struct SDL_Surface;

namespace eng::sdl {

// Line boxes are 1.25 em high (times the label's line spacing) with the
// baseline placed so that a CJK em box sits centred in the line.
constexpr float kLineHeightEm = 1.25f;
constexpr float kBaselineEm = 1.005f;

// One run of glyphs in one font on one line; bytes [begin, end) of the text.
struct LayoutSegment {
  size_t begin = 0;
  size_t end = 0;
  FontChoice font;
  float x = 0.0f;  // Pixels from the start of the line.
  float width = 0.0f;
  int em = 0;  // Font size in pixels.
  bool hasColor = false;
  uint32_t rgba = 0xFFFFFFFFu;
  bool blank = false;  // Spaces and line breaks: measured, never drawn.
};

struct LayoutLine {
  size_t first = 0;  // Index of the first segment.
  size_t count = 0;
  float width = 0.0f;  // Without trailing spaces.
  float top = 0.0f;
  float height = 0.0f;
  float baseline = 0.0f;
  float em = 0.0f;
};

struct TextLayout {
  std::vector<LayoutSegment> segments;
  std::vector<LayoutLine> lines;
  float width = 0.0f;  // Pixels.
  float height = 0.0f;
  float maxEm = 0.0f;
  bool colored = false;  // Some run carries a <color> of its own.

  void Clear();
};

class TextLayouter {
 public:
  explicit TextLayouter(FontLibrary& fonts) : m_Fonts(fonts) {}

  // Lays out `text`; font sizes are layout units times `pixelsPerUnit`, and
  // `wrapPixels` <= 0 keeps each paragraph on one line.
  void Layout(const std::string& text, const TextStyle& style, float pixelsPerUnit,
              float wrapPixels, TextLayout& out);

  // Draws a layout into a new ARGB surface with `pad` transparent pixels on
  // each side; lines are aligned inside the text's block. Runs without a
  // colour of their own use `defaultRgb`. Null when nothing would show.
  SDL_Surface* Rasterise(const std::string& text, const TextLayout& layout, TextAnchor alignment,
                         uint32_t defaultRgb, int padX, int padY);

  FontLibrary& Fonts() { return m_Fonts; }

 private:
  enum class ClusterKind : uint8_t { Other, Wide, Space, Newline };
  struct Cluster {
    size_t begin = 0;
    size_t end = 0;
    uint32_t first = 0;  // The cluster's base character.
    int run = 0;
    ClusterKind kind = ClusterKind::Other;
    bool preferColor = false;
    bool noBreakBefore = false;
    bool noBreakAfter = false;
    FontChoice font;
  };
  struct Piece {
    size_t firstCluster = 0;
    size_t clusterCount = 0;
    float width = 0.0f;
    bool breakBefore = false;  // A line may start at this piece.
  };

  void BuildClusters(const std::string& text, float pixelsPerUnit);
  void BuildPieces(const std::string& text);
  float MeasureBytes(const std::string& text, size_t begin, size_t end, const FontChoice& font);
  void FillLines(const std::string& text, float wrapPixels, TextLayout& out);
  void PlaceSplitting(const std::string& text, const Piece& piece, float wrapPixels,
                      TextLayout& out);
  void Place(size_t firstCluster, size_t count, float width, TextLayout& out);
  void NewLine(TextLayout& out);
  void FinishLines(const TextStyle& style, float pixelsPerUnit, TextLayout& out);
  int EmPixels(int run) const;

  FontLibrary& m_Fonts;
  std::vector<StyledRun> m_Runs;
  std::vector<Cluster> m_Clusters;
  std::vector<Piece> m_Pieces;
  std::string m_Scratch;
  float m_PixelsPerUnit = 1.0f;
  float m_PenX = 0.0f;
};

}  // namespace eng::sdl
