// What the outcome windows hand over to screens and services that come later: the
// outcome bar, the start window's unlock and the ad manager's banners. Each of
// these is one small function, so that the class that takes it over replaces one
// body and no caller changes.
#pragma once

namespace nudge::Outcome {

// Opens the outcome bar Window_BackUI with its success or failure face. The bar's
// own class adds its faces and buttons (Window_BackUI::Open(isSuccess)); until it
// exists the bar's template opens and the face asked for is logged.
void OpenBackUI(bool isSuccess);

// Unlocks the mission after the loaded one in the store; nothing after the last
// mission or with no mission loaded. The start window's UnLockMission (which also
// makes the mission's button interactable) takes this over.
void UnlockNextMission();

}  // namespace nudge::Outcome

namespace nudge::Banners {

// The ad manager's banners (bottom banner and rectangle banner). This build has no
// ad manager: the banners are never shown, so removing and showing them changes
// nothing and the bottom banner is never wanted.
void RemoveBanner();
void ShowBanner();
void ShowRectBanner();
void RemoveRectBanner();
bool CanShowNormalBanner();

}  // namespace nudge::Banners
