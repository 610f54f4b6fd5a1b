/*
 * Shows how a mission ended and leads on from there. Init makes the tweens once and leaves them
 * paused; Open picks a face, starts that face's tweens and sound and asks for the rectangle
 * banner, and Close stops the turning, hides both faces and takes the banner away. Home, restart
 * and next put the mission's screens away through ScreenMoves, and the last two fall back on the
 * start screen when they cannot go on. Hint takes the banner down and hands over to HintFlow.
 */
#include "screens/Window_BackUI.h"

#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "screens/HintFlow.h"
#include "screens/HintVideoService.h"
#include "screens/ScreenMoves.h"

namespace nudge {

namespace {

void SetShown(const eng::Handle<eng::Node>& node, bool shown) {
  if (eng::Node* n = node.Get()) n->SetActive(shown);
}

void ShowRectBanner() {
  if (HintVideoService::Instance != nullptr) HintVideoService::Instance->ShowRectBanner();
}

void RemoveRectBanner() {
  if (HintVideoService::Instance != nullptr) HintVideoService::Instance->RemoveRectBanner();
}

eng::Tween Drop(eng::RectTransform& caption) {
  eng::Tween drop = eng::tween::AnchorPosY(caption, Window_BackUI::kCaptionY,
                                           Window_BackUI::kCaptionSeconds);
  // Kept after completion so Open can restart the same tween for each new outcome, and paused so
  // nothing moves before then.
  drop.SetEase(eng::Ease::OutBounce).SetAutoKill(false).Pause();
  return drop;
}

}  // namespace

void Window_BackUI::Reflect(eng::ClassBuilder<Window_BackUI>& c) {
  c.Base<WindowBase>();
  c.Field("m_SuccessGo", &Window_BackUI::m_SuccessGo);
  c.Field("m_FailedGo", &Window_BackUI::m_FailedGo);
  c.Field("m_FailedTextTrans", &Window_BackUI::m_FailedTextTrans);
  c.Field("m_SuccessTextTrans", &Window_BackUI::m_SuccessTextTrans);
  c.Field("m_SuccessTrans", &Window_BackUI::m_SuccessTrans);
  c.Field("m_FailedTrans", &Window_BackUI::m_FailedTrans);
  c.Handler("Btn_Home", &Window_BackUI::Btn_Home);
  c.Handler("Btn_Restart", &Window_BackUI::Btn_Restart);
  c.Handler("Btn_Next", &Window_BackUI::Btn_Next);
  c.Handler("Btn_GetHint", &Window_BackUI::Btn_GetHint);
}

void Window_BackUI::Init(WindowManager* manager, WindowName name) {
  WindowBase::Init(manager, name);
  if (eng::RectTransform* caption = m_FailedTextTrans.Get()) m_FailedTextTween = Drop(*caption);
  if (eng::RectTransform* caption = m_SuccessTextTrans.Get()) m_SuccessTextTween = Drop(*caption);
  if (eng::RectTransform* decoration = m_SuccessTrans.Get()) {
    // A full turn ends at the angle where it began, so the mode must allow the whole 360°; a
    // shortest-way turn would have no distance to cover. At 3 s a turn it spins 120° a second.
    m_SuccessTurnTween = eng::tween::Rotate(*decoration, {0.0f, 0.0f, -360.0f}, kTurnSeconds,
                                            eng::RotateMode::Beyond360);
    m_SuccessTurnTween.SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetAutoKill(false)
        .Pause();
  }
  if (eng::RectTransform* panel = m_FailedTrans.Get()) {
    m_FailedPanelTween = eng::tween::AnchorPosY(*panel, 0.0f, kPanelSeconds);
    m_FailedPanelTween.SetAutoKill(false).Pause();
  }
}

void Window_BackUI::Open(bool isSuccess) {
  // One face at a time, whatever the last outcome showed.
  SetShown(m_SuccessGo, isSuccess);
  SetShown(m_FailedGo, !isSuccess);
  if (isSuccess) {
    m_SuccessTextTween.Restart();
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlaySuccess();
    // Played, not restarted: the turn goes on from the angle where Close paused it, while the
    // captions and the failure panel start afresh.
    m_SuccessTurnTween.Play();
  } else {
    m_FailedTextTween.Restart();
    if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayFailed();
    m_FailedPanelTween.Restart();
  }
  ShowRectBanner();
}

void Window_BackUI::Close() {
  WindowBase::Close();
  // The turn loops without end, so it has to be stopped here; the other tweens run out by
  // themselves.
  m_SuccessTurnTween.Pause();
  SetShown(m_SuccessGo, false);
  SetShown(m_FailedGo, false);
  RemoveRectBanner();
}

void Window_BackUI::Btn_Home() {
  ScreenMoves::PlayButtonSound();
  if (GameManager::Instance != nullptr) GameManager::Instance->BackToStart();
  ScreenMoves::CloseMissionScreens();
}

void Window_BackUI::Btn_Restart() {
  ScreenMoves::PlayButtonSound();
  // Put away the bar (and a hint window over it) before the new intro card opens.
  ScreenMoves::CloseMissionScreens();
  // RestartMission reports whether it could restart; on false the start screen takes over, since
  // the mission screens are already closed.
  if (!ScreenMoves::RestartMission() && GameManager::Instance != nullptr) {
    GameManager::Instance->BackToStart();
  }
}

void Window_BackUI::Btn_Next() {
  ScreenMoves::PlayButtonSound();
  ScreenMoves::CloseMissionScreens();
  if (LoadedMissionNow() == nullptr) {
    // Nothing to go on from: the start screen is the only sound place.
    eng::Log::Warning("Next with no mission loaded");
    if (GameManager::Instance != nullptr) GameManager::Instance->BackToStart();
    return;
  }
  if (GameManager::Instance != nullptr) GameManager::Instance->GoNext();
}

void Window_BackUI::Btn_GetHint() {
  ScreenMoves::PlayButtonSound();
  RemoveRectBanner();
  // The banner comes back only while the bar it belongs to is still there.
  HintFlow::Ask([bar = eng::Handle<Window_BackUI>(this)] {
    // The callback holds a handle and not a bare pointer, so a bar destroyed in the meantime tests
    // false here.
    if (bar && bar->GetNode().ActiveInHierarchy()) ShowRectBanner();
  });
}

}  // namespace nudge
