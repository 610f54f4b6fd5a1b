// Text of the SDL backend: rich-text tags, line breaking (spaces, CJK, the
// punctuation that may not start a line), fallback fonts, and the measure the
// engine's labels ask for agreeing with what is drawn.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GoldenImage.h"
#include "SdlTestSupport.h"
#include "platform/backend/sdl/RichText.h"
#include "platform/backend/sdl/TextLayout.h"
#include "platform/backend/sdl/TextSystem.h"
#include "platform/core/Log.h"

namespace eng::sdl {
namespace {

// Runs as "flags:text" joined by "|": b bold, i italic, #rrggbbaa colour, @size.
std::string Describe(const std::string& text, bool rich) {
  std::vector<StyledRun> runs;
  ParseRichText(text, rich, 20.0f, runs);
  std::string out;
  for (const StyledRun& run : runs) {
    if (!out.empty()) out += "|";
    if (run.style.bold) out += "b";
    if (run.style.italic) out += "i";
    if (run.style.hasColor) {
      char color[16];
      std::snprintf(color, sizeof(color), "#%08x", run.style.rgba);
      out += color;
    }
    if (run.style.size != 20.0f) {
      out += '@';
      out += std::to_string(static_cast<int>(run.style.size));
    }
    out += ':';
    out.append(text, run.begin, run.end - run.begin);
  }
  return out;
}

TEST(SdlRichText, TagsTable) {
  const struct {
    const char* text;
    bool rich;
    const char* runs;
  } cases[] = {
      {"<b>a</b>", false, ":<b>a</b>"},
      {"<b>a</b>b", true, "b:a|:b"},
      {"x<i>y</i>", true, ":x|i:y"},
      {"<b><i>y</i></b>z", true, "bi:y|:z"},
      {"<color=#FF0000>r</color>", true, "#ff0000ff:r"},
      {"<color=#00ff0080>g</color>", true, "#00ff0080:g"},
      {"<color=\"#0000ff\">q</color>", true, "#0000ffff:q"},
      {"<size=40>big</size>", true, "@40:big"},
      {"<b>open to the end", true, "b:open to the end"},
      {"<b>a<i>b</b>c</i>", true, "b:a|bi:b|i:c"},
      {"<nope>x", true, ":<nope>x"},
      {"</b>x", true, ":</b>x"},
      {"<color=red>x</color>", true, ":<color=red>x</color>"},
      {"<color=#12345>x", true, ":<color=#12345>x"},
      {"<size=-3>x", true, ":<size=-3>x"},
      {"<size=1e9>x", true, ":<size=1e9>x"},
      {"a < b > c", true, ":a < b > c"},
      {"a<b", true, ":a<b"},
      {"<B>caps</B>", true, ":<B>caps</B>"},
      {"", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(c.text, c.rich), c.runs) << c.text;
}

TEST(SdlFonts, TheDeviceLanguagePicksItsNotoCjkFace) {
  const struct {
    const char* language;
    const char* family;
  } cases[] = {
      {"zh-Hans", "Noto Sans CJK SC"},    {"zh_CN", "Noto Sans CJK SC"},
      {"zh-Hant-TW", "Noto Sans CJK TC"}, {"zh-HK", "Noto Sans CJK HK"},
      {"ja-JP", "Noto Sans CJK JP"},      {"ko", "Noto Sans CJK KR"},
      {"ru", "Noto Sans CJK SC"},         {"", "Noto Sans CJK SC"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FontsForLanguage(c.language).family, c.family) << c.language;
  for (const char* language : {"ja", "ko", "de"}) {
    FontLibrary fonts(language);
    const FontChoice regular = fonts.Primary(false, false, 20);
    ASSERT_NE(regular.font, nullptr) << language;
    EXPECT_EQ(std::string(TTF_FontFaceFamilyName(regular.font)), FontsForLanguage(language).family);
    EXPECT_NE(fonts.Primary(true, false, 20).font, regular.font);  // A face of its own.
  }
}

class SdlLayout : public ::testing::Test {
 protected:
  // Lays `text` out at 26 px a layout unit... one pixel per unit, 26 units high.
  const TextLayout& Lay(const std::string& text, float wrap, float size = 26.0f,
                        bool rich = false) {
    system.Layouter().Layout(text, {size, rich, 1.0f}, 1.0f, wrap, layout);
    return layout;
  }
  std::string LineText(const std::string& text, const LayoutLine& line) const {
    std::string out;
    for (size_t s = line.first; s < line.first + line.count; ++s) {
      const LayoutSegment& segment = layout.segments[s];
      out += text.substr(segment.begin, segment.end - segment.begin);
    }
    return out;
  }

  TextSystem system{"en"};
  TextLayout layout;
};

TEST_F(SdlLayout, WrapsAtSpacesAndKeepsLinesInsideTheWidth) {
  const std::string text = "The cat is asleep on the warm sofa and will not wake up.";
  Lay(text, 0.0f);
  const float oneLine = layout.width;
  ASSERT_EQ(layout.lines.size(), 1u);
  Lay(text, 200.0f);
  ASSERT_GE(layout.lines.size(), 3u);
  std::string joined;
  for (const LayoutLine& line : layout.lines) {
    EXPECT_LE(line.width, 200.0f);
    const std::string words = LineText(text, line);
    EXPECT_NE(words.front(), ' ') << words;
    joined += words;
  }
  EXPECT_EQ(joined, text);  // Nothing lost, nothing doubled.
  EXPECT_LT(layout.width, oneLine);
}

TEST_F(SdlLayout, CjkWrapsWithoutSpacesButNeverStartsALineWithClosingPunctuation) {
  // Five characters fit a line; a plain break would start the second with "。".
  const std::string text = "一二三四五。六七八九十，一二三四五";
  Lay(text, 0.0f);
  const float character = layout.width / 17.0f;
  Lay(text, character * 5.0f + 1.0f);
  ASSERT_GE(layout.lines.size(), 4u);
  for (const LayoutLine& line : layout.lines) {
    const std::string words = LineText(text, line);
    EXPECT_NE(words.substr(0, 3), "。") << words;
    EXPECT_NE(words.substr(0, 3), "，") << words;
    EXPECT_LE(line.width, character * 5.0f + 1.0f);
  }
  EXPECT_EQ(LineText(text, layout.lines[0]), "一二三四");
  EXPECT_EQ(LineText(text, layout.lines[1]), "五。六七八");
}

TEST_F(SdlLayout, ANoBreakSpaceKeepsFrenchPunctuationWithItsWord) {
  const std::string text = "Tu dors encore\u00a0?";
  Lay("Tu dors encore", 0.0f);
  const float withoutMark = layout.width;
  Lay(text, withoutMark + 2.0f);  // Room for the words, not for " ?".
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(LineText(text, layout.lines[1]), "encore\u00a0?");
}

TEST_F(SdlLayout, AWordWiderThanTheLineBreaksBetweenLetters) {
  const std::string text = "Supercalifragilisticexpialidocious!";
  Lay(text, 100.0f);
  EXPECT_GE(layout.lines.size(), 3u);
  for (const LayoutLine& line : layout.lines) EXPECT_LE(line.width, 100.0f);
  // A line too narrow for one letter still shows one letter a line.
  Lay("WW", 2.0f);
  EXPECT_EQ(layout.lines.size(), 2u);
}

TEST_F(SdlLayout, LineBreaksSizesAndFallbackFonts) {
  EXPECT_EQ(Lay("a\nb\n", 0.0f).lines.size(), 3u);
  const float lineHeight = Lay("a", 0.0f).height;
  EXPECT_FLOAT_EQ(lineHeight, 26.0f * kLineHeightEm);
  EXPECT_FLOAT_EQ(Lay("a\n\nb", 0.0f).height, 3.0f * lineHeight);
  EXPECT_GT(Lay("<size=52>Big</size> small", 0.0f, 26.0f, true).height, 1.9f * lineHeight);
  EXPECT_EQ(Lay("", 0.0f).lines.size(), 0u);

  // Emoji are not in the CJK font: they come from the colour font's bitmaps, scaled.
  Lay("I ❤️ naps 😴", 0.0f);
  const bool scaledBitmap = std::any_of(layout.segments.begin(), layout.segments.end(),
                                        [](const LayoutSegment& s) { return s.font.scale < 1.0f; });
  EXPECT_TRUE(scaledBitmap);
  // Broken UTF-8 is measured and drawn as replacement characters, not read past.
  EXPECT_GT(Lay("ok \xff\xfe \xe4\xb8", 0.0f).width, 0.0f);
}

TEST_F(SdlLayout, MeasuresInLayoutUnitsWhateverTheScreenDensity) {
  const std::string text = "Réveille-les ! Touche les objets.";
  system.SetPixelsPerUnit(1.0f);
  const Vec2 small = system.Measure(text, {28, false, 1.0f}, 0.0f);
  system.SetPixelsPerUnit(3.0f);
  const Vec2 large = system.Measure(text, {28, false, 1.0f}, 0.0f);
  EXPECT_NEAR(large.x, small.x, small.x * 0.03f);
  EXPECT_FLOAT_EQ(large.y, small.y);
  // Wrapping happens at the same places in units.
  const Vec2 wrappedLarge = system.Measure(text, {28, false, 1.0f}, 180.0f);
  system.SetPixelsPerUnit(1.0f);
  const Vec2 wrappedSmall = system.Measure(text, {28, false, 1.0f}, 180.0f);
  EXPECT_GT(wrappedSmall.y, small.y);
  EXPECT_FLOAT_EQ(wrappedLarge.y, wrappedSmall.y);
}

// What a label measures is where its ink lies once drawn.
TEST(SdlTextMeasure, InkLiesInsideTheMeasuredBox) {
  std::unique_ptr<Backend> backend = test::MakeOffscreen(640, 200);
  ASSERT_NE(backend, nullptr);
  const std::string text = "Wake them up, Мама! 起きて";
  const TextStyle style{30, false, 1.0f};
  const Vec2 size = backend->Measurer().Measure(text, style, 0.0f);
  DrawList list;
  test::AddBackdrop(list, {640, 200}, Color::White());
  // Left-aligned in a rectangle from x = 20; the block is centred vertically at y = 100.
  test::AddText(list, text, {320, 100}, {600, 120}, 30, TextAnchor::MiddleLeft);
  const std::string path = test::OutputPath("measured-label");
  ASSERT_TRUE(backend->SaveScreenshot(list, path));
  test::RgbaImage image;
  ASSERT_TRUE(test::LoadPng(path, image));
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y)[0] > 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "nothing drawn";
  EXPECT_NEAR(left, 20, 4);
  EXPECT_NEAR(right + 1, 20 + size.x, 4);
  EXPECT_GE(top, 100 - size.y / 2 - 1);
  EXPECT_LE(bottom, 100 + size.y / 2 + 1);
  EXPECT_GT(bottom - top, size.y * 0.6f);
}

}  // namespace
}  // namespace eng::sdl
