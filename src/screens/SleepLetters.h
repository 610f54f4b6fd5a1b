// The Z letters that drift up from a sleeper: each turns to 30°, drifts to one
// anchored point and grows to full size over 2 s, linear, for ever, the letters
// starting one after another 0.5 s apart. Every pass starts again from the
// letter's template place, turn and size. The tweens are kept after completion
// and keyed by each letter's rectangle, so PauseAll / PlayAll on a letter stop and
// resume it.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/RectTransform.h"

namespace nudge {

inline constexpr float kSleepLetterSeconds = 2.0f;
inline constexpr float kSleepLetterStagger = 0.5f;
inline constexpr float kSleepLetterTurn = 30.0f;

void DriftSleepLetters(const std::vector<eng::Handle<eng::RectTransform>>& letters, eng::Vec2 target,
                       bool paused);

}  // namespace nudge
