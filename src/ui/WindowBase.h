// The base of every window: a template under Prefabs/Windows/ whose root carries
// the window's class. Windows are created once and then only shown and hidden.
#pragma once

#include "game/Names.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace nudge {

class WindowManager;

class WindowBase : public eng::Component {
 public:
  const char* ClassName() const override { return "WindowBase"; }
  static void Reflect(eng::ClassBuilder<WindowBase>& c);

  // Activates the window and brings it in front of every other window.
  virtual void Open();
  // Runs once, when the window manager creates the window, before its first Open.
  virtual void Init(WindowManager* manager, WindowName name);
  // Hides the window; nothing when it is hidden already.
  virtual void Close();
  // The close buttons of the templates: click sound, then the manager closes it.
  virtual void Btn_CloseWindow();

  WindowName m_WindowName = WindowName::None;
  eng::Handle<WindowManager> m_manager;
};

}  // namespace nudge
