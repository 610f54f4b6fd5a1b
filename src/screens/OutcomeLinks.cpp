#include "screens/OutcomeLinks.h"

#include <optional>
#include <string>

#include "game/AppConst.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "ui/WindowManager.h"

namespace nudge::Outcome {

void OpenBackUI(bool isSuccess) {
  if (WindowManager::Instance == nullptr) return;
  if (WindowManager::Instance->OpenWindow(WindowName::Window_BackUI) == nullptr) return;
  eng::Log::Info(std::string("Window_BackUI opens with its ") + (isSuccess ? "success" : "failure") +
                 " face");
}

void UnlockNextMission() {
  const MissionBase* mission =
      MissionManager::Instance != nullptr ? MissionManager::Instance->m_MissionNow.Get() : nullptr;
  if (mission == nullptr) {
    eng::Log::Warning("A success with no mission loaded unlocks nothing");
    return;
  }
  const std::optional<MissionName> next = MissionFromIndex(Index(mission->m_MissionName) + 1);
  if (!next) return;
  mission->GetEngine().GetStore().SetInt(StoreKeys::Unlock(*next), 1);
}

}  // namespace nudge::Outcome

namespace nudge::Banners {

void RemoveBanner() {}
void ShowBanner() {}
void ShowRectBanner() {}
void RemoveRectBanner() {}
bool CanShowNormalBanner() { return false; }

}  // namespace nudge::Banners
