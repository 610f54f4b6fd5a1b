/*
 * Runs the whole scene from one tween on the background: Init builds it paused, Open restarts it
 * and a tap completes it. Both ways end in the same completion callback, which closes the window
 * and then opens the outcome bar.
 */
#include "screens/Window_GirlSleep.h"

#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "screens/OutcomeLinks.h"
#include "ui/UIRoot.h"

namespace nudge {

void Window_GirlSleep::Reflect(eng::ClassBuilder<Window_GirlSleep>& c) {
  c.Base<WindowBase>();
  c.Field("m_Bg", &Window_GirlSleep::m_Bg);
  c.Handler("Btn_BgClick", &Window_GirlSleep::Btn_BgClick);
}

void Window_GirlSleep::Init(WindowManager* manager, WindowName name) {
  WindowBase::Init(manager, name);
  eng::Image* background = m_Bg.Get();
  if (background == nullptr) {
    eng::Log::Error("Window_GirlSleep has no background (m_Bg) to darken");
    return;
  }
  eng::tween::Tint(*background, eng::Color(0.0f, 0.0f, 0.0f, 1.0f), kDarkSeconds)
      .SetDelay(kDarkDelay)
      .SetAutoKill(false)
      .OnComplete([self = eng::Handle<Window_GirlSleep>(this)] {
        if (Window_GirlSleep* window = self.Get()) {
          window->WindowBase::Close();
          Outcome::OpenBackUI(false);
        }
      })
      .Pause();
}

void Window_GirlSleep::Open() {
  WindowBase::Open();
  // The tween is not stored in the window; it is reached through the background it belongs to,
  // here and in Btn_BgClick.
  if (m_Bg) eng::tween::RestartAll(*m_Bg);
  if (UIRoot::Instance != nullptr && UIRoot::Instance->m_DarkMaskImage) {
    UIRoot::Instance->m_DarkMaskImage->raycastTarget = false;
  }
}

void Window_GirlSleep::Btn_BgClick() {
  if (m_Bg) eng::tween::CompleteAll(*m_Bg);
}

}  // namespace nudge
