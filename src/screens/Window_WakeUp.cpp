/*
 * Builds two timed picture sequences once and replays one of them at each opening. Init creates
 * both and leaves them rewound; Open restarts the chosen one, so Init has to come first. Either
 * the sequence's end or a tap leads to MoveOn, which closes the window and opens the outcome bar
 * with the result that Open stored.
 */
#include "screens/Window_WakeUp.h"

#include "game/SoundManager.h"
#include "platform/core/Log.h"
#include "screens/OutcomeLinks.h"
#include "screens/SleepLetters.h"
#include "screens/Window_Start.h"
#include "ui/UIRoot.h"
#include "ui/WindowManager.h"

namespace nudge {

void Window_WakeUp::Reflect(eng::ClassBuilder<Window_WakeUp>& c) {
  c.Base<WindowBase>();
  c.Field("m_WakeUpImages", &Window_WakeUp::m_WakeUpImages);
  c.Field("m_ZTrans", &Window_WakeUp::m_ZTrans);
  c.Field("m_ZGo", &Window_WakeUp::m_ZGo);
  c.Handler("Btn_BgClick", &Window_WakeUp::Btn_BgClick);
}

// A missing picture gives an empty tween, which Init tests for and leaves out. The scene then runs
// shorter but still reaches its end.
eng::Tween Window_WakeUp::FadeIn(size_t picture) const {
  eng::Image* image = picture < m_WakeUpImages.size() ? m_WakeUpImages[picture].Get() : nullptr;
  return image != nullptr ? eng::tween::Fade(*image, 1.0f, kPictureFadeSeconds) : eng::Tween();
}

void Window_WakeUp::MoveOn() {
  Close();
  Outcome::OpenBackUI(m_IsSuccess);
}

void Window_WakeUp::Init(WindowManager* manager, WindowName name) {
  WindowBase::Init(manager, name);
  if (manager != nullptr)
    m_WindowStart = manager->GetWindow<Window_Start>(WindowName::Window_Start);
  if (m_WakeUpImages.size() != 3) {
    eng::Log::Error("Window_WakeUp needs three pictures (sleep, wake, wake); the template has " +
                    std::to_string(m_WakeUpImages.size()));
  }
  // The callbacks hold a handle, not a bare pointer, so they do nothing once the window is gone.
  const eng::Handle<Window_WakeUp> self(this);
  auto moveOn = [self] {
    if (Window_WakeUp* window = self.Get()) window->MoveOn();
  };

  // With all pictures present the wake form lasts 0.75 + 0.1 + 0.5 + 0.1 + 1.0 = 2.45 s. Auto-kill
  // is off because the same sequence is restarted at every opening.
  m_WakeUpTween = eng::tween::Sequence(GetEngine());
  m_WakeUpTween.AppendInterval(kLettersGoAt).AppendCallback([self] {
    Window_WakeUp* window = self.Get();
    if (window == nullptr) return;
    if (eng::Node* letters = window->m_ZGo.Get()) letters->SetActive(false);
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayEffect(AudioName::WakeUp);
  });
  if (eng::Tween first = FadeIn(1)) m_WakeUpTween.Append(first);
  m_WakeUpTween.AppendInterval(kBetweenPictures);
  if (eng::Tween second = FadeIn(2)) m_WakeUpTween.Append(second);
  m_WakeUpTween.AppendInterval(kLastPictureHold)
      .OnComplete(moveOn)
      .SetTarget(*this)
      .SetAutoKill(false)
      .Rewind();

  // The sleep form lasts 0.75 + 0.1 + 0.5 = 1.35 s and ends in the same MoveOn.
  m_SleepTween = eng::tween::Sequence(GetEngine());
  m_SleepTween.AppendInterval(kLettersGoAt);
  if (eng::Tween sleep = FadeIn(0)) m_SleepTween.Append(sleep);
  m_SleepTween.AppendInterval(kBetweenPictures)
      .OnComplete(moveOn)
      .SetTarget(*this)
      .SetAutoKill(false)
      .Rewind();

  DriftSleepLetters(m_ZTrans, kLetterTarget, true);
}

void Window_WakeUp::Open(bool isWakeUp, bool success) {
  // The dark mask must not catch the taps meant for this scene.
  if (UIRoot::Instance != nullptr && UIRoot::Instance->m_DarkMaskImage) {
    UIRoot::Instance->m_DarkMaskImage->raycastTarget = false;
  }
  (isWakeUp ? m_WakeUpTween : m_SleepTween).Restart();
  // Unlocking happens on opening, not at the end, so skipping the scene cannot lose it.
  if (Window_Start* start = m_WindowStart.Get(); success && start != nullptr)
    start->UnLockMission();
  m_IsSuccess = success;
  Banners::RemoveBanner();
  for (const auto& letter : m_ZTrans) {
    if (letter) eng::tween::PlayAll(*letter);
  }
  // The wake form hid the letters part-way through its last run, so they are shown again.
  if (eng::Node* letters = m_ZGo.Get()) letters->SetActive(true);
}

void Window_WakeUp::Btn_BgClick() {
  eng::Sequence* playing = m_SleepTween.IsPlaying()    ? &m_SleepTween
                           : m_WakeUpTween.IsPlaying() ? &m_WakeUpTween
                                                       : nullptr;
  if (playing == nullptr) {
    MoveOn();
    return;
  }
  // Skip to the last picture and stay there: the scene's own ending waits for a tap.
  eng::TweenCallback ending = playing->TakeOnComplete();
  // The end action is taken off first, so completing does not move on at once. It is put back
  // afterwards for the next Restart; the next tap finds nothing playing and calls MoveOn itself.
  playing->Complete();
  playing->OnComplete(std::move(ending));
}

void Window_WakeUp::Close() {
  // Rewinding both makes the pictures clear again for the next opening, whichever form was played.
  m_WakeUpTween.Rewind();
  m_SleepTween.Rewind();
  // Paused, not rewound: the next opening continues the letters where they stopped.
  for (const auto& letter : m_ZTrans) {
    if (letter) eng::tween::PauseAll(*letter);
  }
  WindowBase::Close();
}

}  // namespace nudge
