/*
 * Passes requests from the outcome windows on to the window manager, the start window and the ad
 * manager. No state is kept here: each function looks up its target at the moment of the call, so
 * callers need no null checks of their own. With the target absent the call does nothing, and the
 * banner query answers false.
 */
#include "screens/OutcomeLinks.h"

#include <optional>
#include <string>

#include "ads/AdManager.h"
#include "game/AppConst.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "screens/Window_BackUI.h"
#include "screens/Window_Start.h"
#include "ui/WindowManager.h"

namespace nudge::Outcome {

void OpenBackUI(bool isSuccess) {
  if (WindowManager::Instance == nullptr) return;
  // The face is set after OpenWindow has returned the bar, and a null result leaves nothing to
  // set.
  if (auto* bar = WindowManager::Instance->OpenWindow<Window_BackUI>(WindowName::Window_BackUI))
    bar->Open(isSuccess);
}

void UnlockNextMission() {
  // The start window unlocks in the store and on its list at once.
  Window_Start* start =
      WindowManager::Instance != nullptr
          ? WindowManager::Instance->GetWindow<Window_Start>(WindowName::Window_Start)
          : nullptr;
  if (start != nullptr) start->UnLockMission();
}

}  // namespace nudge::Outcome

namespace nudge::Banners {

void RemoveBanner() {
  if (AdManager::Instance != nullptr) AdManager::Instance->RemoveBanner();
}
void ShowBanner() {
  if (AdManager::Instance != nullptr) AdManager::Instance->ShowBanner();
}
void ShowRectBanner() {
  if (AdManager::Instance != nullptr) AdManager::Instance->ShowRectBanner();
}
void RemoveRectBanner() {
  if (AdManager::Instance != nullptr) AdManager::Instance->RemoveRectBanner();
}
bool CanShowNormalBanner() {
  return AdManager::Instance != nullptr && AdManager::Instance->m_CanShowNormalBanner;
}

}  // namespace nudge::Banners
