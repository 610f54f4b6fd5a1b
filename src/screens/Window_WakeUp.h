// The success scene: Z letters drift over the sleeper; then they vanish, the
// wake-up sound plays and the two wake pictures fade in one after the other, and
// the outcome bar follows. Its sleep form fades in the sleep picture instead.
// Opening it for a success unlocks the next mission.
#pragma once

#include <vector>

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Tween.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_Start;

class Window_WakeUp final : public WindowBase {
 public:
  static constexpr float kLettersGoAt = 0.75f;
  static constexpr float kPictureFadeSeconds = 0.1f;
  static constexpr float kBetweenPictures = 0.5f;
  static constexpr float kLastPictureHold = 1.0f;
  // Where each letter drifts to, from its template place.
  static constexpr eng::Vec2 kLetterTarget{184.25f, -3.45f};

  const char* ClassName() const override { return "Window_WakeUp"; }
  static void Reflect(eng::ClassBuilder<Window_WakeUp>& c);

  void Init(WindowManager* manager, WindowName name) override;
  using WindowBase::Open;
  // Plays the wake form (isWakeUp) or the sleep form from its start; the outcome
  // bar that follows shows `success`.
  void Open(bool isWakeUp, bool success);
  void Close() override;
  // The first tap during the scene skips to its end; a tap after it moves on.
  void Btn_BgClick();

  bool IsSuccess() const { return m_IsSuccess; }

  // Template data: [0] the sleep picture, [1] and [2] the wake pictures, all clear.
  std::vector<eng::Handle<eng::Image>> m_WakeUpImages;
  std::vector<eng::Handle<eng::RectTransform>> m_ZTrans;
  eng::Handle<eng::Node> m_ZGo;

  // Set by Init.
  eng::Sequence m_WakeUpTween;
  eng::Sequence m_SleepTween;
  eng::Handle<Window_Start> m_WindowStart;
  bool m_IsSuccess = false;

 private:
  eng::Tween FadeIn(size_t picture) const;
  void MoveOn();
};

}  // namespace nudge
