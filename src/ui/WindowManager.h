// Creates each window from its template the first time it is asked for, under the
// overlay's window panel, and keeps that one instance for the rest of the run.
#pragma once

#include <map>

#include "game/Names.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "ui/WindowBase.h"

namespace nudge {

class WindowManager final : public eng::Component {
 public:
  static inline WindowManager* Instance = nullptr;

  ~WindowManager() override;
  const char* ClassName() const override { return "WindowManager"; }

  // Sets Instance and takes the overlay's window panel as the windows' parent.
  void Init();

  // The window `name`, created on first use, after opening it; null when its
  // template is missing or its class is not a T (both logged).
  template <class T = WindowBase>
  T* OpenWindow(WindowName name) {
    return As<T>(OpenWindowBase(name), name);
  }
  // The window `name`, shown or hidden; null (a logged warning) if never created.
  template <class T = WindowBase>
  T* GetWindow(WindowName name) {
    return As<T>(GetWindowBase(name), name);
  }
  // Hides the window; a window never created is a logged error.
  void CloseWindow(WindowName name);

  WindowBase* OpenWindowBase(WindowName name);
  WindowBase* GetWindowBase(WindowName name);
  // The window if it was created, without a warning (for checks and the scenario driver).
  WindowBase* FindWindow(WindowName name) const;

  eng::Handle<eng::RectTransform> m_Root;
  std::map<WindowName, eng::Handle<WindowBase>> m_windowDic;

 protected:
  void OnDestroy() override;

 private:
  template <class T>
  static T* As(WindowBase* window, WindowName name) {
    if (window == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(window);
    if (typed == nullptr) LogWrongClass(*window, name);
    return typed;
  }
  static void LogWrongClass(const WindowBase& window, WindowName name);
  WindowBase* Create(WindowName name);
};

}  // namespace nudge
