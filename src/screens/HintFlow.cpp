/*
 * Picks the one screen that answers a request for a hint. Ask tests its conditions in a fixed
 * order and stops at the first that holds, handing the caller's action to the screen it opens. An
 * earned hint and a watched video both end in OpenHintWindow, so they share its handling of a
 * window that did not open.
 */
#include "screens/HintFlow.h"

#include "game/AppConst.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "screens/HintVideoService.h"
#include "screens/Window_Tips.h"
#include "ui/UIRoot.h"
#include "ui/WindowManager.h"

namespace nudge {

MissionBase* LoadedMissionNow() {
  return MissionManager::Instance != nullptr ? MissionManager::Instance->m_MissionNow.Get()
                                             : nullptr;
}

namespace HintFlow {

bool HintEarned(const MissionBase& mission) {
  return mission.GetEngine().GetStore().GetInt(StoreKeys::Tip(mission.m_MissionName), 0) == 1;
}

void Ask(const Action& again) {
  UIRoot* overlay = UIRoot::Instance;
  if (overlay == nullptr) return;
  // This test comes before the earned-hint test, so even a hint already earned waits behind the
  // rating dialog.
  if (AppConst::IsShowAd && !AppConst::IsApprise) {
    overlay->ShowAppraiseConfirm(again);
    return;
  }
  const MissionBase* mission = LoadedMissionNow();
  if (mission == nullptr) {
    // An outcome bar left over a mission that is gone has no hint to give.
    eng::Log::Warning("A hint was asked for with no mission loaded");
    // Calling an empty std::function throws, so the action is tested first.
    if (again) again();
    return;
  }
  if (HintEarned(*mission)) {
    OpenHintWindow(again);
    return;
  }
  HintVideoService* ads = HintVideoService::Instance;
  if (ads != nullptr && ads->IsRewardAdReady()) {
    overlay->ShowADConfirm(again);
    return;
  }
  overlay->ShowNoAdConfirm(again);
}

void OpenHintWindow(const Action& close) {
  Window_Tips* tips = WindowManager::Instance != nullptr
                          ? WindowManager::Instance->OpenWindow<Window_Tips>(WindowName::Window_Tips)
                          : nullptr;
  if (tips == nullptr) {
    // Logged by the window manager; the caller's screen comes back as after a close.
    if (close) close();
    return;
  }
  tips->OpenTip(close);
}

void WatchVideoForHint(const Action& close) {
  HintVideoService* ads = HintVideoService::Instance;
  if (ads == nullptr) {
    if (UIRoot::Instance != nullptr) UIRoot::Instance->ShowNoAdConfirm(nullptr);
    return;
  }
  // The action is captured by copy because the video can end long after this call, when the
  // caller's reference may no longer be valid.
  ads->ShowRewardAd([close] { OpenHintWindow(close); });
}

}  // namespace HintFlow

}  // namespace nudge
