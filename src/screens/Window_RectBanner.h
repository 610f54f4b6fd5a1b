// Shown while the app is paused: the rectangle banner in a frame, with a close
// button. Opening it hides the bottom banner; closing it brings that back if it was
// wanted, and takes the rectangle banner away unless the outcome bar holds it.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_RectBanner final : public WindowBase {
 public:
  const char* ClassName() const override { return "Window_RectBanner"; }
  static void Reflect(eng::ClassBuilder<Window_RectBanner>& c);

  void Open() override;
  void Close() override;

  bool m_PreShowBanner = false;
};

}  // namespace nudge
