/*
 * Runs the interface shared by all missions: the tap ring, the dark fade, the panel arrows, the
 * cover behind pop-ups and one confirm dialog. Init publishes the instance and prepares the tweens
 * that later calls restart. Pop-ups push close actions onto a stack, and the cover stays up while
 * that stack holds any. Each dialog sets its labels and a yes and a cancel action, then opens the
 * same panel; the buttons hand one of the two actions to Answer.
 */
#include "ui/UIRoot.h"

#include <string>
#include <utility>

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "game/TextID.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "mission/Window_Bag.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "screens/HintFlow.h"
#include "ui/Extension.h"
#include "ui/WindowManager.h"
#include "ui/WindowRoles.h"

namespace nudge {

namespace {

constexpr float kRingTurnSeconds = 0.5f;
// The shrink starts at 0.15 s and takes 0.35 s, so it ends together with the 0.5 s turn.
constexpr float kRingShrinkAt = 0.15f;
constexpr float kRingShrinkSeconds = 0.35f;
constexpr float kConfirmSlideSeconds = 0.25f;

// These helpers skip an unset handle, so a template without one label or node still works for the
// rest.
void SetLabel(const eng::Handle<eng::Text>& label, TextID id) {
  if (eng::Text* text = label.Get()) Extension::SetText(*text, id);
}

void ClearLabel(const eng::Handle<eng::Text>& label) {
  if (eng::Text* text = label.Get()) text->text.clear();
}

void SetShown(const eng::Handle<eng::Node>& node, bool shown) {
  if (eng::Node* n = node.Get()) n->SetActive(shown);
}

MissionBase* LoadedMission() {
  return MissionManager::Instance != nullptr ? MissionManager::Instance->m_MissionNow.Get()
                                             : nullptr;
}

void BackToStartScreen() {
  if (GameManager::Instance != nullptr) GameManager::Instance->BackToStart();
}

// The windows the player quit from (menu, hint, outcome), topmost first. Left open
// behind the start window, they would come back over the next mission. The intro
// card closes itself, and the bag is closed by the way back.
void CloseWindowsOfTheMissionScreen() {
  WindowManager* windows = WindowManager::Instance;
  if (windows == nullptr || !windows->m_Root) return;
  // Names are gathered before anything is closed, because closing a window may alter the children
  // being walked.
  std::vector<WindowName> open;
  const eng::Node& panel = windows->m_Root->GetNode();
  // Counts down from the last child, which is drawn on top: three children are visited as 2, 1, 0.
  // The test comes before the decrement, so the unsigned index is safe from wrapping inside the
  // loop and an empty panel is skipped.
  for (size_t i = panel.ChildCount(); i-- > 0;) {
    const auto* window = panel.Child(i)->GetComponent<WindowBase>();
    if (window == nullptr || !window->GetNode().ActiveInHierarchy()) continue;
    const WindowName name = window->m_WindowName;
    if (name == WindowName::Window_Start || name == WindowName::Window_Bag ||
        name == WindowName::Window_MissionStart) {
      continue;
    }
    open.push_back(name);
  }
  for (WindowName name : open) windows->CloseWindow(name);
}

}  // namespace

void UIRoot::Reflect(eng::ClassBuilder<UIRoot>& c) {
  c.Field("m_DarkMaskImage", &UIRoot::m_DarkMaskImage);
  c.Field("m_CWTitleText", &UIRoot::m_CWTitleText);
  c.Field("m_CWContent", &UIRoot::m_CWContent);
  c.Field("m_CWOKText", &UIRoot::m_CWOKText);
  c.Field("m_CWYesText", &UIRoot::m_CWYesText);
  c.Field("m_CWNoText", &UIRoot::m_CWNoText);
  c.Field("m_MissionPanel", &UIRoot::m_MissionPanel);
  c.Field("m_WindowPanel", &UIRoot::m_WindowPanel);
  c.Field("m_TopPanel", &UIRoot::m_TopPanel);
  c.Field("m_CWTrans", &UIRoot::m_CWTrans);
  c.Field("m_ClickEffectTrans", &UIRoot::m_ClickEffectTrans);
  c.Field("m_CWGo", &UIRoot::m_CWGo);
  c.Field("m_CWYNGo", &UIRoot::m_CWYNGo);
  c.Field("m_CWOkGo", &UIRoot::m_CWOkGo);
  c.Field("m_OtherCloseGo", &UIRoot::m_OtherCloseGo);
  c.Field("m_HomeBtnGo", &UIRoot::m_HomeBtnGo);
  c.Field("m_PanelNextGo", &UIRoot::m_PanelNextGo);
  c.Field("m_PanelPreGo", &UIRoot::m_PanelPreGo);
  c.Field("m_AdMaskGo", &UIRoot::m_AdMaskGo);
  c.Field("m_GraphicRaycast", &UIRoot::m_GraphicRaycast);
  c.Handler("ShowCloseConfirm", &UIRoot::ShowCloseConfirm);
  c.Handler("Btn_CWYes", &UIRoot::Btn_CWYes);
  c.Handler("Btn_CWCancel", &UIRoot::Btn_CWCancel);
  c.Handler("Btn_OtherClose", &UIRoot::Btn_OtherClose);
  c.Handler("Btn_ScroolPage", &UIRoot::Btn_ScroolPage);
  c.Handler("Btn_OpenMenu", &UIRoot::Btn_OpenMenu);
}

UIRoot::~UIRoot() {
  // Cleared only if it still points here, so an old root going away does not wipe out a newer one.
  if (Instance == this) Instance = nullptr;
}

void UIRoot::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UIRoot::PlayButtonSound() {
  if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayButtonEffect();
}

void UIRoot::Init() {
  Instance = this;
  m_Canvas = GetNode().GetComponent<eng::Canvas>();

  if (eng::RectTransform* ring = m_ClickEffectTrans.Get()) {
    ring->localScale = {1.0f, 1.0f, 1.0f};
    // Completed straight away, which leaves the ring at scale 0 and so unseen until a tap restarts
    // the sequence. Auto-kill is off to allow those restarts.
    m_ClickTween = eng::tween::Sequence(GetEngine());
    m_ClickTween
        .Append(eng::tween::Rotate(*ring, {0.0f, 0.0f, -360.0f}, kRingTurnSeconds,
                                   eng::RotateMode::Beyond360)
                    .SetEase(eng::Ease::Linear))
        .Insert(kRingShrinkAt, eng::tween::Scale(*ring, 0.0f, kRingShrinkSeconds))
        .SetTarget(*ring)
        .SetAutoKill(false)
        .Complete();
  }
  if (eng::Image* mask = m_DarkMaskImage.Get()) {
    // Set to opaque black so that the fade has alpha 1 to start from. Completing it leaves the
    // mask clear until NewMission restarts it.
    mask->color = eng::Color(0.0f, 0.0f, 0.0f, 1.0f);
    m_MissionDarkTween = eng::tween::Fade(*mask, 0.0f, kMissionFadeSeconds);
    m_MissionDarkTween.SetAutoKill(false).Pause().Complete();
  }
  if (eng::RectTransform* panel = m_CWTrans.Get()) {
    // Only prepared here; each dialog restarts it to slide the panel to height 0.
    m_CWTween = eng::tween::AnchorPosY(*panel, 0.0f, kConfirmSlideSeconds);
    m_CWTween.SetAutoKill(false).Pause();
  }
}

// Shows the ring only where the tap hits no graphic that takes taps, so buttons do not set it off.
void UIRoot::ShowClickEffect() {
  if (!m_GraphicRaycast || !m_Canvas || !m_TopPanel || !m_ClickEffectTrans) return;
  const eng::Vec2 screen = GetEngine().GetInput().PointerPosition();
  m_GraphicRaycast->Raycast(screen, m_Hits);
  if (!m_Hits.empty()) return;
  eng::Vec2 local;
  if (!m_Canvas->ScreenToLocal(*m_TopPanel, screen, local)) return;
  // The ring is anchored at the panel's pivot, so its anchored position is the local point.
  m_ClickEffectTrans->anchoredPosition = local;
  // Restarting lets a quick second tap cut the first ring short and play in full at the new place.
  m_ClickTween.Restart();
}

void UIRoot::RefreshPanelBtns() {
  const MissionBase* mission = LoadedMission();
  // Without a mission there is nothing to scroll: an arrow left showing would be a dead control.
  SetShown(m_PanelNextGo, mission != nullptr && mission->m_PanelIndex < mission->m_PanelNums - 1);
  // With three panels, index 0 shows only the next arrow, index 1 both, and index 2 only the
  // previous one.
  SetShown(m_PanelPreGo, mission != nullptr && mission->m_PanelIndex > 0);
}

void UIRoot::NewMission(MissionName mission) {
  // Pop-ups go first and their actions are dropped, not run, since they belong to the mission
  // about to be closed.
  DropPops();
  if (MissionManager* missions = MissionManager::Instance) {
    // The old mission is closed before the new one opens, as m_MissionNow holds a single mission.
    if (missions->m_MissionNow) missions->CloseMissionNow();
    missions->OpenMission(mission);
  }
  if (WindowManager* windows = WindowManager::Instance) {
    WindowBase* card = windows->OpenWindow(WindowName::Window_MissionStart);
    if (auto* intro = RoleOf<MissionIntroWindow>(card)) intro->Open(mission);
  }
  m_MissionDarkTween.Restart();
  // Comes after OpenMission because the arrows are worked out from the mission now loaded.
  RefreshPanelBtns();
}

void UIRoot::MissionStart() {
  SetShown(m_HomeBtnGo, true);
  RefreshPanelBtns();
}

// The arrows follow the loaded mission, so they vanish here only if it has already been closed.
void UIRoot::BackToStart() {
  SetShown(m_HomeBtnGo, false);
  RefreshPanelBtns();
}

void UIRoot::ShowCover(bool shown) { SetShown(m_OtherCloseGo, shown); }

void UIRoot::OpenPop(Action Close) {
  // A hidden cover means this is the first pop-up. Only then is the bag's CloseBig called; a
  // pop-up opened over another just adds its action to the stack.
  const bool coverShown = m_OtherCloseGo && m_OtherCloseGo->ActiveSelf();
  if (!coverShown) {
    if (WindowManager* windows = WindowManager::Instance) {
      if (auto* bag = dynamic_cast<Window_Bag*>(windows->FindWindow(WindowName::Window_Bag)))
        bag->CloseBig();
    }
    ShowCover(true);
  }
  m_PopCloseStacks.push_back(std::move(Close));
}

void UIRoot::ClosePop() {
  if (m_PopCloseStacks.empty()) {
    eng::Log::Warning("ClosePop with no pop-up open; nothing to close");
    ShowCover(false);
    return;
  }
  // Taken off the stack before it runs, so an action that itself opens or closes a pop-up works on
  // the remaining ones.
  Action close = std::move(m_PopCloseStacks.back());
  m_PopCloseStacks.pop_back();
  if (close) close();
  // Checked after the action, not before: with two pop-ups open, closing one leaves the cover up
  // for the other, and so does an action that opened a new one.
  if (m_PopCloseStacks.empty()) ShowCover(false);
}

void UIRoot::CloseAllPop() {
  // Newest first. The stack is read afresh on each turn, so a pop-up opened by one of the actions
  // is closed as well.
  while (!m_PopCloseStacks.empty()) {
    Action close = std::move(m_PopCloseStacks.back());
    m_PopCloseStacks.pop_back();
    if (close) close();
  }
  ShowCover(false);
}

// Forgets the pop-ups without running their close actions, unlike CloseAllPop.
void UIRoot::DropPops() {
  m_PopCloseStacks.clear();
  ShowCover(false);
}

bool UIRoot::IsConfirmShown() const { return m_CWGo && m_CWGo->ActiveInHierarchy(); }

// Writes the default button label, so a caller wanting another word must set it after this call.
// The two button groups share one panel, and each opener hides the other's.
void UIRoot::OpenCWOk() {
  SetLabel(m_CWOKText, TextID::Ok);
  SetShown(m_CWOkGo, true);
  SetShown(m_CWYNGo, false);
  SetShown(m_CWGo, true);
  m_CWTween.Restart();
}

void UIRoot::OpenCWYesNo() {
  SetLabel(m_CWYesText, TextID::Yes);
  SetLabel(m_CWNoText, TextID::Cancel);
  SetShown(m_CWOkGo, false);
  SetShown(m_CWYNGo, true);
  SetShown(m_CWGo, true);
  m_CWTween.Restart();
}

void UIRoot::ShowCongratulation() {
  SetLabel(m_CWTitleText, TextID::Congratulations);
  SetLabel(m_CWContent, TextID::OverMission);
  m_YesCallback = [this] {
    GetEngine().Urls().Open(AppConst::MoreGameUrl);
    BackToStartScreen();
  };
  // Both answers lead back to the start screen; the yes action opens the web page first.
  m_CancelCallback = [] { BackToStartScreen(); };
  OpenCWOk();
  // Has to follow OpenCWOk, which writes the plain Ok text into this same label.
  SetLabel(m_CWOKText, TextID::MoreGame);
}

void UIRoot::ShowAppraiseConfirm(Action CallBack) {
  ClearLabel(m_CWTitleText);
  SetLabel(m_CWContent, TextID::Appraise);
  // The answer is recorded twice: in the store for later runs and in AppConst for the current one.
  // The action passed in belongs to Cancel alone.
  m_YesCallback = [this] {
    GetEngine().Urls().Open(AppConst::LikeUrl);
    GetEngine().GetStore().SetInt(StoreKeys::IsApprise, 1);
    AppConst::IsApprise = true;
  };
  m_CancelCallback = std::move(CallBack);
  OpenCWYesNo();
}

void UIRoot::ShowADConfirm(Action cancelCallBack) {
  SetLabel(m_CWTitleText, TextID::TrappedTitle);
  SetLabel(m_CWContent, TextID::Trapped);
  // Watching a video for the hint: once it was watched, the hint window opens and
  // its closing runs the same action as Cancel.
  m_YesCallback = [cancelCallBack] { HintFlow::WatchVideoForHint(cancelCallBack); };
  // Moved only now, after the yes action above took its own copy; the other way round that copy
  // would be empty.
  m_CancelCallback = std::move(cancelCallBack);
  OpenCWYesNo();
  // Replaces the Yes text that OpenCWYesNo has just written.
  SetLabel(m_CWYesText, TextID::Watch);
}

void UIRoot::ShowNoAdConfirm(Action callBack) {
  ClearLabel(m_CWTitleText);
  SetLabel(m_CWContent, TextID::NoAd);
  // Both answers run the same action, so it is copied here and moved on the next line.
  m_YesCallback = callBack;
  m_CancelCallback = std::move(callBack);
  OpenCWOk();
}

void UIRoot::ShowCloseConfirm() {
  PlayButtonSound();
  ClearLabel(m_CWTitleText);
  SetLabel(m_CWContent, TextID::CloseMissionText);
  m_YesCallback = [] {
    BackToStartScreen();
    CloseWindowsOfTheMissionScreen();
  };
  // A dialog this one replaces must not leave its cancel action behind.
  m_CancelCallback = nullptr;
  OpenCWYesNo();
}

// Clears both actions and hides the dialog before running the chosen one, so neither answer can be
// given twice and the action is free to set up a new dialog. An empty action just closes the
// dialog.
void UIRoot::Answer(Action taken) {
  PlayButtonSound();
  m_YesCallback = nullptr;
  m_CancelCallback = nullptr;
  SetShown(m_CWGo, false);
  // Run last, so that a dialog the action opens stays shown.
  if (taken) taken();
}

// The action is moved into Answer's own parameter, so clearing the members there does not destroy
// it before it runs.
void UIRoot::Btn_CWYes() { Answer(std::move(m_YesCallback)); }

void UIRoot::Btn_CWCancel() { Answer(std::move(m_CancelCallback)); }

// A tap on the cover closes only the newest pop-up; those beneath it stay open.
void UIRoot::Btn_OtherClose() {
  PlayButtonSound();
  ClosePop();
}

void UIRoot::Btn_ScroolPage(int index) {
  PlayButtonSound();
  MissionBase* mission = LoadedMission();
  if (mission == nullptr) {
    eng::Log::Warning("Panel arrow tapped with no mission loaded");
    RefreshPanelBtns();
    return;
  }
  mission->ScroolPanel(index);
  // Refreshed after the scroll, since the arrows depend on the panel index it may have changed.
  RefreshPanelBtns();
}

void UIRoot::Btn_OpenMenu() {
  PlayButtonSound();
  if (WindowManager::Instance != nullptr)
    WindowManager::Instance->OpenWindow(WindowName::Window_Menu);
}

}  // namespace nudge
