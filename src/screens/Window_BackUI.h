// The outcome bar after a mission ends: a success face (its caption drops in, its
// decoration turns) or a failure face (caption and panel slide in), with next,
// home, restart and hint, and the rectangle banner while it is open.
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Tween.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_BackUI final : public WindowBase {
 public:
  static constexpr float kCaptionY = -80.0f;
  static constexpr float kCaptionSeconds = 0.5f;
  static constexpr float kTurnSeconds = 3.0f;
  static constexpr float kPanelSeconds = 1.0f;

  const char* ClassName() const override { return "Window_BackUI"; }
  static void Reflect(eng::ClassBuilder<Window_BackUI>& c);

  void Init(WindowManager* manager, WindowName name) override;
  using WindowBase::Open;
  // Shows one face; called right after the window manager opened the bar.
  void Open(bool isSuccess);
  void Close() override;

  void Btn_Home();
  void Btn_Restart();
  void Btn_Next();
  void Btn_GetHint();

  eng::Handle<eng::Node> m_SuccessGo;
  eng::Handle<eng::Node> m_FailedGo;
  eng::Handle<eng::RectTransform> m_FailedTextTrans;
  eng::Handle<eng::RectTransform> m_SuccessTextTrans;
  eng::Handle<eng::RectTransform> m_SuccessTrans;
  eng::Handle<eng::RectTransform> m_FailedTrans;

 private:
  eng::Tween m_FailedTextTween;
  eng::Tween m_SuccessTextTween;
  eng::Tween m_SuccessTurnTween;
  eng::Tween m_FailedPanelTween;
};

}  // namespace nudge
