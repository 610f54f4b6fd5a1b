/*
 * Checks the easing curves against hand-computed midpoints, exact end values and continuity near
 * both ends, and then the conversion between eases and their names. Two of the tests walk the enum
 * by casting 0 to kEaseCount - 1, so its values have to stay contiguous from zero.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace eng {
namespace {

struct EaseCase {
  Ease ease;
  float half;  // The curve at t = 0.5.
};

// Values at the midpoint, worked out from the curves' formulas by hand.
// clang-format off
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},        {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},      {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},     {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},    {Ease::InOutQuint, 0.5f},
    {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},  {Ease::InOutSine, 0.5f},
    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},     {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.13397460f},   {Ease::OutCirc, 0.86602540f},  {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},   {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},  {Ease::InOutBounce, 0.5f},
};
// clang-format on

TEST(TweenEase, EveryCurveAtStartMiddleAndEnd) {
  // An ease added to the enum without a row in the table fails here instead of going untested.
  ASSERT_EQ(std::size(kEaseCases), static_cast<size_t>(kEaseCount));
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(EaseName(c.ease));
    // The ends are compared exactly, so that a finished tween lands on its target without a
    // rounding error.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
  }
}

TEST(TweenEase, CurvesApproachTheirEndsContinuously) {
  // A curve with a wrong constant jumps at one of its ends.
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(ease));
    // The tolerance leaves room for steep curves: OutCirc has already risen to about 0.0014 at t =
    // 1e-6.
    EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(TweenEase, NamesRoundTripInEverySpelling) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(ease), parsed));
    EXPECT_EQ(parsed, ease);
  }
  Ease parsed = Ease::Linear;
  EXPECT_TRUE(EaseFromName("out-bounce", parsed));
  EXPECT_EQ(parsed, Ease::OutBounce);
  EXPECT_TRUE(EaseFromName("in_elastic", parsed));
  EXPECT_EQ(parsed, Ease::InElastic);
  // Near misses must fail: a wrong last letter, an empty name, and a valid name with something
  // after it.
  EXPECT_FALSE(EaseFromName("out-bouncy", parsed));
  EXPECT_FALSE(EaseFromName("", parsed));
  EXPECT_FALSE(EaseFromName("OutBounceX", parsed));
}

}  // namespace
}  // namespace eng
