// The in-mission menu: restart, back to the start screen, hint, more games, and
// in the one mission that has it the exchange. Its panel slides in on every open.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Tween.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_Menu final : public WindowBase {
 public:
  static constexpr float kSlideSeconds = 0.25f;

  const char* ClassName() const override { return "Window_Menu"; }
  static void Reflect(eng::ClassBuilder<Window_Menu>& c);

  void Init(WindowManager* manager, WindowName name) override;
  void Open() override;

  void Btn_Restart();
  void Btn_BackToStart();
  void Btn_GetHint();
  void Btn_MoreGame();
  void Btn_Exchange();

  eng::Handle<eng::Node> m_ExchangeGo;
  eng::Handle<eng::RectTransform> m_MainTrans;
  eng::Tween m_MainTween;
  // The more-games button's label (text 110).
  eng::Handle<eng::Text> moreGameText;
};

}  // namespace nudge
