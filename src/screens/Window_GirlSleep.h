// A failure scene that missions open directly: after a second the room fades to
// black over a second while the girl sleeps on, then the outcome bar's failure
// face follows; a tap turns it black at once and moves on.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_GirlSleep final : public WindowBase {
 public:
  static constexpr float kDarkDelay = 1.0f;
  static constexpr float kDarkSeconds = 1.0f;

  const char* ClassName() const override { return "Window_GirlSleep"; }
  static void Reflect(eng::ClassBuilder<Window_GirlSleep>& c);

  void Init(WindowManager* manager, WindowName name) override;
  void Open() override;
  void Btn_BgClick();

  // Template data: the full-screen background that turns black.
  eng::Handle<eng::Image> m_Bg;
};

}  // namespace nudge
