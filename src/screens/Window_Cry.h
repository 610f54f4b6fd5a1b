// A success scene built like the failure dance; a tap hands over to the outcome
// bar's success face. No mission of this game opens it.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_Cry final : public WindowBase {
 public:
  const char* ClassName() const override { return "Window_Cry"; }
  static void Reflect(eng::ClassBuilder<Window_Cry>& c);

  void Open() override;
  void Btn_BgClick();
};

}  // namespace nudge
