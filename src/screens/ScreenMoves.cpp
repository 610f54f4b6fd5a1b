/*
 * Gathers steps that several in-mission screens need in the same order. The functions keep no
 * state and find the managers through their singletons on each call.
 */
#include "screens/ScreenMoves.h"

#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "screens/HintFlow.h"
#include "ui/WindowManager.h"

namespace nudge::ScreenMoves {

void PlayButtonSound() {
  if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayButtonEffect();
}

bool RestartMission() {
  const MissionBase* mission = LoadedMissionNow();
  if (mission == nullptr || GameManager::Instance == nullptr) {
    eng::Log::Warning("Restart with no mission loaded");
    return false;
  }
  // The name is copied before the close, because the mission object may be gone afterwards.
  // MissionManager::Instance needs no check here: LoadedMissionNow could only return a mission
  // through it.
  const MissionName name = mission->m_MissionName;
  MissionManager::Instance->CloseMissionNow();
  GameManager::Instance->StartMission(name);
  return true;
}

void CloseMissionScreens() {
  WindowManager* windows = WindowManager::Instance;
  if (windows == nullptr) return;
  // The hint window first: its close action may show the outcome bar's banner,
  // which closing the bar then takes away.
  for (WindowName name : {WindowName::Window_Tips, WindowName::Window_Menu,
                          WindowName::Window_BackUI}) {
    // A window that is missing or already hidden is skipped, so Close is called just for those on
    // view.
    WindowBase* window = windows->FindWindow(name);
    if (window != nullptr && window->GetNode().ActiveInHierarchy()) window->Close();
  }
}

}  // namespace nudge::ScreenMoves
