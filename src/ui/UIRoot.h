// The overlay layer: the parents of missions and windows, the one confirm window
// that every dialog fills, the pop-up close stack with its full-screen cover, the
// tap ring, the dark mask over the mission, the panel arrows and the in-mission
// home and menu buttons.
//
// Draw layers (DrawOrder) of the overlay, bottom to top; the numbers are the
// template's, missions give their pop-up roots kPopupLayer:
//   0  mission panel, panel arrows
//   10 close cover             20 mission pop-ups        25 dark mask
//   30 window panel            40 home and menu buttons, banner backdrop
//   50 confirm window          60 tap ring
#pragma once

#include <functional>
#include <vector>

#include "game/Names.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Button.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Component.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Raycaster.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Tween.h"

namespace nudge {

class UIRoot final : public eng::Component {
 public:
  using Action = std::function<void()>;

  static constexpr int kCoverLayer = 10;
  static constexpr int kPopupLayer = 20;
  static constexpr int kDarkMaskLayer = 25;
  static constexpr float kMissionFadeSeconds = 2.0f;

  static inline UIRoot* Instance = nullptr;

  ~UIRoot() override;
  const char* ClassName() const override { return "UIRoot"; }
  static void Reflect(eng::ClassBuilder<UIRoot>& c);

  void Init();

  // The tap ring at the pointer, unless something hit-testable lies under it.
  void ShowClickEffect();
  // Shows each panel arrow exactly where the loaded mission can scroll that way.
  void RefreshPanelBtns();
  // Replaces the loaded mission by `mission`, with its intro and a fade from black.
  void NewMission(MissionName mission);
  void MissionStart();
  void BackToStart();

  // The pop-up close stack.
  void OpenPop(Action Close);
  void ClosePop();
  void CloseAllPop();
  // Forgets every close action without running it and hides the cover: the
  // mission that owned the pop-ups is going away with them.
  void DropPops();

  // The confirm window and the dialogs that fill it.
  void OpenCWOk();
  void OpenCWYesNo();
  void ShowCongratulation();
  void ShowAppraiseConfirm(Action CallBack);
  void ShowADConfirm(Action cancelCallBack);
  void ShowNoAdConfirm(Action callBack);

  // Click handlers bound in the overlay template.
  void ShowCloseConfirm();
  void Btn_CWYes();
  void Btn_CWCancel();
  void Btn_OtherClose();
  void Btn_ScroolPage(int index);
  void Btn_OpenMenu();

  bool IsConfirmShown() const;
  size_t OpenPopCount() const { return m_PopCloseStacks.size(); }

  eng::Handle<eng::Image> m_DarkMaskImage;
  eng::Handle<eng::Text> m_CWTitleText;
  eng::Handle<eng::Text> m_CWContent;
  eng::Handle<eng::Text> m_CWOKText;
  eng::Handle<eng::Text> m_CWYesText;
  eng::Handle<eng::Text> m_CWNoText;
  eng::Handle<eng::RectTransform> m_MissionPanel;
  eng::Handle<eng::RectTransform> m_WindowPanel;
  eng::Handle<eng::RectTransform> m_TopPanel;
  eng::Handle<eng::RectTransform> m_CWTrans;
  eng::Handle<eng::RectTransform> m_ClickEffectTrans;
  eng::Handle<eng::Node> m_CWGo;
  eng::Handle<eng::Node> m_CWYNGo;
  eng::Handle<eng::Node> m_CWOkGo;
  eng::Handle<eng::Node> m_OtherCloseGo;
  eng::Handle<eng::Node> m_HomeBtnGo;
  eng::Handle<eng::Node> m_PanelNextGo;
  eng::Handle<eng::Node> m_PanelPreGo;
  eng::Handle<eng::Node> m_AdMaskGo;
  eng::Handle<eng::HitTester> m_GraphicRaycast;
  eng::Handle<eng::Canvas> m_Canvas;

  eng::Tween m_MissionDarkTween;
  eng::Tween m_CWTween;
  eng::Sequence m_ClickTween;
  Action m_YesCallback;
  Action m_CancelCallback;
  std::vector<Action> m_PopCloseStacks;

 protected:
  void OnDestroy() override;

 private:
  void Answer(Action taken);
  void ShowCover(bool shown);
  static void PlayButtonSound();

  std::vector<eng::Graphic*> m_Hits;  // Reused by every tap.
};

}  // namespace nudge
