// The hint window: a scrolling column of the loaded mission's hint pictures,
// filled afresh each time it opens (which marks the hint as earned) and emptied
// when it closes, which also runs the close action its opener gave.
#pragma once

#include <functional>

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Sprite.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_Tips final : public WindowBase {
 public:
  using Action = std::function<void()>;

  const char* ClassName() const override { return "Window_Tips"; }
  static void Reflect(eng::ClassBuilder<Window_Tips>& c);

  // Called right after the window manager opened the window.
  void OpenTip(Action closeCallBack);
  void AddTip(const eng::Sprite* sprite);
  void Close() override;

  // Hint pictures shown now.
  size_t TipCount() const;

  eng::Handle<eng::RectTransform> m_TipContentTrans;
  eng::Handle<eng::Node> m_TipTemplate;
  Action m_CloseCallBack;

 private:
  void RemoveTips();
};

}  // namespace nudge
