/*
 * Gives each letter that still exists three endless tweens, for turn, place and size, which share
 * one duration and one delay.
 */
#include "screens/SleepLetters.h"

#include "platform/tween/Tween.h"

namespace nudge {

void DriftSleepLetters(const std::vector<eng::Handle<eng::RectTransform>>& letters, eng::Vec2 target,
                       bool paused) {
  for (size_t i = 0; i < letters.size(); ++i) {
    eng::RectTransform* letter = letters[i].Get();
    if (letter == nullptr) continue;
    // The delay comes from the place in the list, so letters 0, 1 and 2 start at 0, 0.5 and 1 s; a
    // skipped null letter leaves its gap.
    const float delay = static_cast<float>(i) * kSleepLetterStagger;
    eng::Tween moves[] = {
        eng::tween::Rotate(*letter, {0.0f, 0.0f, kSleepLetterTurn}, kSleepLetterSeconds,
                           eng::RotateMode::Shortest),
        eng::tween::AnchorPos(*letter, target, kSleepLetterSeconds),
        eng::tween::Scale(*letter, 1.0f, kSleepLetterSeconds),
    };
    for (eng::Tween& move : moves) {
      move.SetEase(eng::Ease::Linear)
          .SetLoops(-1, eng::LoopType::Restart)
          .SetDelay(delay)
          .SetAutoKill(false)
          .SetSnapping(false);
      if (paused) move.Pause();
    }
  }
}

}  // namespace nudge
