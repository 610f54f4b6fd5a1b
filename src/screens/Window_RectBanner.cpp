/*
 * Swaps the bottom banner for the rectangle one on opening and undoes the swap on closing, with
 * m_PreShowBanner carrying the earlier answer from Open to Close.
 */
#include "screens/Window_RectBanner.h"

#include "platform/scene/Node.h"
#include "screens/OutcomeLinks.h"
#include "ui/WindowManager.h"

namespace nudge {

void Window_RectBanner::Reflect(eng::ClassBuilder<Window_RectBanner>& c) { c.Base<WindowBase>(); }

void Window_RectBanner::Open() {
  WindowBase::Open();
  // Asked before the bottom banner is removed, so the answer describes the state before this
  // window.
  m_PreShowBanner = Banners::CanShowNormalBanner();
  Banners::ShowRectBanner();
  Banners::RemoveBanner();
}

void Window_RectBanner::Close() {
  WindowBase::Close();
  const WindowBase* bar = WindowManager::Instance != nullptr
                              ? WindowManager::Instance->FindWindow(WindowName::Window_BackUI)
                              : nullptr;
  // While the outcome bar shows, the rectangle banner is its own.
  if (bar == nullptr || !bar->GetNode().ActiveInHierarchy()) Banners::RemoveRectBanner();
  if (m_PreShowBanner) Banners::ShowBanner();
}

}  // namespace nudge
