// What the outcome windows hand over to the other screens and to the ad manager:
// the outcome bar, the start window's unlock and the banners.
#pragma once

namespace nudge::Outcome {

// Opens the outcome bar Window_BackUI with its success or failure face.
void OpenBackUI(bool isSuccess);

// The start window unlocks the mission after the loaded one, in the store and on
// its list; nothing after the last mission or with no mission loaded.
void UnlockNextMission();

}  // namespace nudge::Outcome

namespace nudge::Banners {

// The ad manager's bottom banner and rectangle banner; nothing without an ad manager.
void RemoveBanner();
void ShowBanner();
void ShowRectBanner();
void RemoveRectBanner();
bool CanShowNormalBanner();

}  // namespace nudge::Banners
