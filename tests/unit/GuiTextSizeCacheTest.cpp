/*
 * Tests the text size cache with a measurer that counts its calls, so a hit shows as a count that
 * stands still. Each frame opens with NextFrame, which gives the cache the measurer to ask on a
 * miss.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gui/TextSizeCache.h"

namespace eng::test {
namespace {

// Counts how often it is asked; sizes come from the approximate measurer.
class CountingMeasurer : public TextMeasurer {
 public:
  Vec2 Measure(const std::string& text, const TextStyle& style, float wrapWidth) const override {
    ++calls;
    return m_Inner->Measure(text, style, wrapWidth);
  }
  // Mutable because Measure is const in the interface yet has to count.
  mutable int calls = 0;

 private:
  std::unique_ptr<TextMeasurer> m_Inner = MakeApproximateTextMeasurer();
};

TEST(GuiTextSizeCache, MeasuresEachTextOnceWhileItIsInUse) {
  CountingMeasurer measurer;
  TextSizeCache cache;
  std::string scratch;
  const TextStyle style{20.0f, false, 1.0f};
  const Vec2 expected = measurer.Measure("Receive:7", style, 0.0f);
  // The direct measurement above was counted too, so the count starts again here.
  measurer.calls = 0;

  for (int frame = 0; frame < 5; ++frame) {
    cache.NextFrame(measurer);
    EXPECT_EQ(cache.Measure("Receive:7", style, 0.0f, scratch), expected);
  }
  EXPECT_EQ(measurer.calls, 1);

  // Each of these three differs from the first request in one thing, wrap width, font size or
  // text, so each misses: 1 + 3 = 4.
  cache.Measure("Receive:7", style, 30.0f, scratch);  // Another wrap width.
  cache.Measure("Receive:7", {24.0f, false, 1.0f}, 0.0f, scratch);
  cache.Measure("Receive:8", style, 0.0f, scratch);
  EXPECT_EQ(measurer.calls, 4);

  CountingMeasurer other;  // The backend changed fonts: nothing old is trusted.
  cache.NextFrame(other);
  EXPECT_EQ(cache.Measure("Receive:7", style, 0.0f, scratch), expected);
  // Both measurers give equal sizes, so only this count shows that the text was measured again.
  EXPECT_EQ(other.calls, 1);
}

TEST(GuiTextSizeCache, StaysSmallAndRightAsTextsComeAndGo) {
  CountingMeasurer measurer;
  TextSizeCache cache;
  std::string scratch;
  const TextStyle style{20.0f, false, 1.0f};
  // Goes through 199 * 25 + 50 = 5025 different texts, each in use for at most two frames.
  for (int frame = 0; frame < 200; ++frame) {
    cache.NextFrame(measurer);
    // A window of 50 lines that moves on by 25 each frame.
    for (int i = frame * 25; i < frame * 25 + 50; ++i) {
      const std::string text =
          "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 9), 'x');
      ASSERT_EQ(cache.Measure(text, style, 0.0f, scratch), measurer.Measure(text, style, 0.0f));
    }
  }
  EXPECT_LE(cache.Size(), 1024u) << "entries unused for two frames are dropped";
}

}  // namespace
}  // namespace eng::test
