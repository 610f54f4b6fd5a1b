/*
 * Opens windows by name: a lookup in m_windowDic comes first, and a miss instantiates the template
 * under m_Root and registers the result. Closing only hides, so the next open finds the same
 * object. Init needs UIRoot::Instance to be set already, because m_Root is taken from it once and
 * creation fails while it is null.
 */
#include "ui/WindowManager.h"

#include <string>

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "ui/UIRoot.h"

namespace nudge {

WindowManager::~WindowManager() {
  // The check keeps a manager that is going away from clearing the pointer of another one that has
  // taken over Instance.
  if (Instance == this) Instance = nullptr;
}

void WindowManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void WindowManager::Init() {
  Instance = this;
  m_Root = UIRoot::Instance != nullptr ? UIRoot::Instance->m_WindowPanel : nullptr;
  if (!m_Root)
    eng::Log::Error("WindowManager: the overlay has no window panel; no window can open");
}

WindowBase* WindowManager::FindWindow(WindowName name) const {
  auto it = m_windowDic.find(name);
  return it != m_windowDic.end() ? it->second.Get() : nullptr;
}

WindowBase* WindowManager::Create(WindowName name) {
  const std::string path = AppConst::WindowPath + ToString(name);
  eng::Node* root = m_Root.Get() != nullptr ? &m_Root->GetNode() : nullptr;
  const eng::Template* source = GameManager::Instance != nullptr
                                    ? GameManager::Instance->Assets().LoadTemplate(path)
                                    : nullptr;
  // The message below is the same for a missing template, an absent GameManager and a null m_Root,
  // so it does not prove that the template is missing.
  if (source == nullptr || root == nullptr) {
    eng::Log::Error(AppConst::WindowPath + "下不存在窗口预制体" + ToString(name));
    return nullptr;
  }
  eng::Node* node = GameManager::Instance->Assets().Instantiate(*source, *root);
  auto* window = node != nullptr ? node->GetComponent<WindowBase>() : nullptr;
  if (window == nullptr) {
    // A template without its window class would be an object nobody can close.
    eng::Log::Error(path + ": the root carries no window class; the window is not created");
    if (node != nullptr) node->Destroy();
    return nullptr;
  }
  m_windowDic[name] = window;
  // The entry is made before Init, so an Init that looks its own window up by name already finds
  // it.
  window->Init(this, name);
  return window;
}

WindowBase* WindowManager::OpenWindowBase(WindowName name) {
  WindowBase* window = FindWindow(name);
  if (window == nullptr) window = Create(name);
  if (window == nullptr) return nullptr;
  window->Open();
  return window;
}

WindowBase* WindowManager::GetWindowBase(WindowName name) {
  WindowBase* window = FindWindow(name);
  if (window == nullptr) eng::Log::Warning(std::string("不存在已打开窗口：") + ToString(name));
  return window;
}

void WindowManager::CloseWindow(WindowName name) {
  WindowBase* window = FindWindow(name);
  if (window == nullptr) {
    eng::Log::Error(std::string("不存在可关闭窗口：") + ToString(name));
    return;
  }
  window->Close();
}

void WindowManager::LogWrongClass(const WindowBase& window, WindowName name) {
  eng::Log::Error(std::string("Window ") + ToString(name) + " is a " + window.ClassName() +
                  ", not the class the caller asked for");
}

}  // namespace nudge
