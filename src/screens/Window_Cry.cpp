/*
 * On opening, stops the dark mask from catching taps and removes the bottom banner; a tap closes
 * the scene and then opens the outcome bar.
 */
#include "screens/Window_Cry.h"

#include "screens/OutcomeLinks.h"
#include "ui/UIRoot.h"

namespace nudge {

void Window_Cry::Reflect(eng::ClassBuilder<Window_Cry>& c) {
  c.Base<WindowBase>();
  c.Handler("Btn_BgClick", &Window_Cry::Btn_BgClick);
}

void Window_Cry::Open() {
  WindowBase::Open();
  if (UIRoot::Instance != nullptr && UIRoot::Instance->m_DarkMaskImage) {
    UIRoot::Instance->m_DarkMaskImage->raycastTarget = false;
  }
  Banners::RemoveBanner();
}

void Window_Cry::Btn_BgClick() {
  WindowBase::Close();
  Outcome::OpenBackUI(true);
}

}  // namespace nudge
