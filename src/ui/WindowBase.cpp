/*
 * Shows and hides a window through its node's active flag and sends the close button through the
 * manager stored by Init, which therefore has to run before a click can close anything.
 */
#include "ui/WindowBase.h"

#include "game/SoundManager.h"
#include "platform/scene/Node.h"
#include "ui/WindowManager.h"

namespace nudge {

void WindowBase::Reflect(eng::ClassBuilder<WindowBase>& c) {
  c.Handler("Btn_CloseWindow", &WindowBase::Btn_CloseWindow);
}

void WindowBase::Open() {
  if (!GetNode().ActiveInHierarchy()) GetNode().SetActive(true);
  // Also runs for a window already open, so opening it again raises it.
  GetNode().SetAsLastSibling();
}

void WindowBase::Init(WindowManager* manager, WindowName name) {
  m_manager = manager;
  m_WindowName = name;
}

void WindowBase::Close() {
  if (GetNode().ActiveInHierarchy()) GetNode().SetActive(false);
}

void WindowBase::Btn_CloseWindow() {
  if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayButtonEffect();
  if (WindowManager* manager = m_manager.Get()) manager->CloseWindow(m_WindowName);
}

}  // namespace nudge
