/*
 * Builds the panel's slide once in Init and replays it on each Open, which also decides whether
 * the exchange button shows. The button handlers pass the work on: restart and back to start go
 * through ScreenMoves and GameManager, hint goes to HintFlow, and the exchange goes to the loaded
 * mission itself. The mission is looked up afresh at each use, so no pointer to it outlives a
 * call.
 */
#include "screens/Window_Menu.h"

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "mission/MissionBase.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "screens/ExchangeMission.h"
#include "screens/HintFlow.h"
#include "screens/ScreenMoves.h"
#include "ui/Extension.h"

namespace nudge {

namespace {

// The loaded mission in its exchange role, or null.
ExchangeMission* ExchangeOf(MissionBase* mission) {
  // The name is checked before the cast, and a Mission15 object without the exchange role still
  // gives null, so callers need only one test.
  if (mission == nullptr || mission->m_MissionName != MissionName::Mission15) return nullptr;
  return dynamic_cast<ExchangeMission*>(mission);
}

}  // namespace

void Window_Menu::Reflect(eng::ClassBuilder<Window_Menu>& c) {
  c.Base<WindowBase>();
  c.Field("m_ExchangeGo", &Window_Menu::m_ExchangeGo);
  c.Field("m_MainTrans", &Window_Menu::m_MainTrans);
  c.Field("moreGameText", &Window_Menu::moreGameText);
  c.Handler("Btn_Restart", &Window_Menu::Btn_Restart);
  c.Handler("Btn_BackToStart", &Window_Menu::Btn_BackToStart);
  c.Handler("Btn_GetHint", &Window_Menu::Btn_GetHint);
  c.Handler("Btn_MoreGame", &Window_Menu::Btn_MoreGame);
  c.Handler("Btn_Exchange", &Window_Menu::Btn_Exchange);
}

void Window_Menu::Init(WindowManager* manager, WindowName name) {
  WindowBase::Init(manager, name);
  if (eng::Text* label = moreGameText.Get()) Extension::SetText(*label, TextID::MoreGame);
  if (eng::RectTransform* panel = m_MainTrans.Get()) {
    m_MainTween = eng::tween::AnchorPosY(*panel, 0.0f, kSlideSeconds);
    m_MainTween.SetAutoKill(false).Pause();
  }
}

void Window_Menu::Open() {
  WindowBase::Open();
  m_MainTween.Restart();
  MissionBase* mission = LoadedMissionNow();
  // With no mission loaded the exchange button keeps the state it had.
  if (mission == nullptr) return;
  const ExchangeMission* exchange = ExchangeOf(mission);
  if (eng::Node* button = m_ExchangeGo.Get())
    button->SetActive(exchange != nullptr && !exchange->ExchangeDone());
}

void Window_Menu::Btn_Restart() {
  ScreenMoves::PlayButtonSound();
  ScreenMoves::CloseMissionScreens();
  // The start screen is the fallback when the mission could not be restarted, as its screens are
  // closed by now.
  if (!ScreenMoves::RestartMission() && GameManager::Instance != nullptr) {
    GameManager::Instance->BackToStart();
  }
}

void Window_Menu::Btn_BackToStart() {
  ScreenMoves::PlayButtonSound();
  if (GameManager::Instance != nullptr) GameManager::Instance->BackToStart();
  ScreenMoves::CloseMissionScreens();
}

void Window_Menu::Btn_GetHint() {
  ScreenMoves::PlayButtonSound();
  // No callback is needed: the menu closes right after asking and has no banner to bring back.
  HintFlow::Ask(nullptr);
  Close();
}

void Window_Menu::Btn_MoreGame() {
  ScreenMoves::PlayButtonSound();
  GetEngine().Urls().Open(AppConst::MoreGameUrl);
}

void Window_Menu::Btn_Exchange() {
  ScreenMoves::PlayButtonSound();
  if (ExchangeMission* exchange = ExchangeOf(LoadedMissionNow())) {
    exchange->Btn_Exchange();
  } else {
    eng::Log::Warning("The exchange was asked for outside Mission15");
  }
  // Hidden after the tap whatever happened; the next Open with a mission loaded decides again from
  // ExchangeDone.
  if (eng::Node* button = m_ExchangeGo.Get()) button->SetActive(false);
}

}  // namespace nudge
