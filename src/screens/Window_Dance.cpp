/*
 * On opening, stops the dark mask from catching taps and removes the bottom banner; a tap closes
 * the scene before the outcome bar opens with its failure face.
 */
#include "screens/Window_Dance.h"

#include "screens/OutcomeLinks.h"
#include "ui/UIRoot.h"

namespace nudge {

void Window_Dance::Reflect(eng::ClassBuilder<Window_Dance>& c) {
  c.Base<WindowBase>();
  c.Handler("Btn_BgClick", &Window_Dance::Btn_BgClick);
}

void Window_Dance::Open() {
  WindowBase::Open();
  if (UIRoot::Instance != nullptr && UIRoot::Instance->m_DarkMaskImage) {
    UIRoot::Instance->m_DarkMaskImage->raycastTarget = false;
  }
  Banners::RemoveBanner();
}

void Window_Dance::Btn_BgClick() {
  WindowBase::Close();
  Outcome::OpenBackUI(false);
}

}  // namespace nudge
