/*
 * Maps progress t from 0 to 1 onto an easing curve, and converts between curves and their names.
 * Evaluate settles both ends itself and leaves the rest to Curve, whose formulas count on that
 * range: above 1, InCirc would take the root of a negative number. Back and Elastic curves leave
 * the range 0 to 1 on their way, so a caller must not treat the result as bounded. Names are found
 * by enum value, so kNames has to keep the order of Ease.
 */
#include "platform/tween/Ease.h"

#include <cctype>
#include <cmath>

namespace eng {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPiF / 3.0f;
constexpr float kElasticInOut = 2.0f * kPiF / 4.5f;

float Pow(float base, int exponent) {
  float result = 1.0f;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// In, out and in-out of a polynomial curve t^n.
float InPower(float t, int n) { return Pow(t, n); }
// The In curve turned half way round: for n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375, where
// InPower gives 0.0625.
float OutPower(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPower(float t, int n) {
  // The factor 2^(n-1) makes both halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125
  // and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
  if (t < 0.5f) return Pow(2.0f, n - 1) * Pow(t, n);
  return 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas that join at height 1. This works because n is d * d: the first piece reaches n /
// (d * d) = 1 at t = 1 / d, so neither constant can change alone. At t = 0.5 the second piece
// applies, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -(std::cos(kPiF * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      // At t = 0 this would be 2^-10, about 0.001, so the curve starts at 0 only because Evaluate
      // returns that end itself.
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return std::exp2(20.0f * t - 10.0f) / 2.0f;
      return (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f;
      return (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::InBack:
      // Dips below 0 before rising: t = 0.5 gives 0.3377 - 0.4254, about -0.088. OutBack mirrors
      // this and passes 1 by the same amount.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      if (t < 0.5f) return (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f;
      return (Pow(2.0f * t - 2.0f, 2) * ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
              2.0f) /
             2.0f;
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      if (t < 0.5f) {
        return -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
               2.0f;
      }
      return std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) /
                 2.0f +
             1.0f;
    case Ease::InBounce:
      // OutBounce reversed in time and height: t = 0.5 gives 1 - 0.765625 = 0.234375.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half holds a whole bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2,
      // about 0.117.
      if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f;
      return (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // A value with no case of its own moves linearly, in line with the name EaseName falls back to.
  return t;
}

// clang-format off
constexpr const char* kNames[kEaseCount] = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

// Compares ignoring case, '-' and '_'.
bool SameName(std::string_view given, std::string_view canonical) {
  // Counts the canonical characters matched so far. "in-out_quad" matches "InOutQuad", while
  // "InQua" ends at 5 of 6 and fails, as does an empty name. Separators are skipped in `given`
  // only, so canonical names must not contain them.
  size_t j = 0;
  for (char c : given) {
    if (c == '-' || c == '_') continue;
    if (j >= canonical.size()) return false;
    const auto lower = [](char ch) {
      // std::tolower is undefined for negative values other than EOF, which a plain char can hold
      // for non-ASCII bytes.
      return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    };
    if (lower(c) != lower(canonical[j])) return false;
    ++j;
  }
  return j == canonical.size();
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are exact for every curve, whatever the rounding inside it.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

const char* EaseName(Ease ease) {
  const int index = static_cast<int>(ease);
  if (index < 0 || index >= kEaseCount) return "Linear";
  return kNames[index];
}

bool EaseFromName(std::string_view name, Ease& out) {
  // `out` is written only on a match, so a caller's default survives an unknown name.
  for (int i = 0; i < kEaseCount; ++i) {
    if (SameName(name, kNames[i])) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace eng
