// Easing curves: the classic Penner set by name, as pure functions of time.
//
// Evaluate maps the linear progress t in [0, 1] to the eased progress; every
// curve gives 0 at 0 and 1 at 1 (back and elastic overshoot in between).
#pragma once

#include <string_view>

namespace eng {

// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The curve a tween gets when the game names none: a gentle deceleration, which
// is how UI pieces should settle into place. Sequences and the physical forms
// (jumps, shakes) default to Linear instead (see docs/tweens.md).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

// "OutBounce" and so on.
const char* EaseName(Ease ease);
// Accepts "OutBounce", "outBounce", "out-bounce" and "out_bounce" (any case);
// false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace eng
