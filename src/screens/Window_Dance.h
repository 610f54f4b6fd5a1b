// The failure scene the mission base opens when a mission fails: the sleeper sleeps
// on through a dance; a tap hands over to the outcome bar's failure face.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_Dance final : public WindowBase {
 public:
  const char* ClassName() const override { return "Window_Dance"; }
  static void Reflect(eng::ClassBuilder<Window_Dance>& c);

  void Open() override;
  void Btn_BgClick();
};

}  // namespace nudge
