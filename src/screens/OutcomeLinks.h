// What the outcome windows hand over to the other screens and to the ad services:
// the outcome bar, the start window's unlock and the banners. Each is one small
// function, so that the ad manager, when it comes, replaces bodies and no caller.
#pragma once

namespace nudge::Outcome {

// Opens the outcome bar Window_BackUI with its success or failure face.
void OpenBackUI(bool isSuccess);

// The start window unlocks the mission after the loaded one, in the store and on
// its list; nothing after the last mission or with no mission loaded.
void UnlockNextMission();

}  // namespace nudge::Outcome

namespace nudge::Banners {

// The bottom banner and the rectangle banner. The rectangle banner goes through the
// screens' ad service; the bottom banner has no service yet (the ad manager brings
// it), so removing and showing it changes nothing and it is never wanted.
void RemoveBanner();
void ShowBanner();
void ShowRectBanner();
void RemoveRectBanner();
bool CanShowNormalBanner();

}  // namespace nudge::Banners
