// Asking for a mission's hint, from the outcome bar or the menu: the rate-the-game
// gate, the hint already earned, the video offer, or word that no video is there.
// Every step that covers the screen takes the caller's `again` action, which runs
// when the player is back where they asked (the outcome bar shows its banner again).
#pragma once

#include <functional>

namespace nudge {

class MissionBase;

namespace HintFlow {

using Action = std::function<void()>;

// The chain above for the loaded mission.
void Ask(const Action& again);
// Opens the hint window on the loaded mission's pictures, `close` running when it closes.
void OpenHintWindow(const Action& close);
// The video offer's Yes: plays a rewarded video; once watched, the hint window
// opens with `close` as its close action. Without a video service, no video is there.
void WatchVideoForHint(const Action& close);
// Whether the loaded mission's hint was earned (the store holds exactly 1).
bool HintEarned(const MissionBase& mission);

}  // namespace HintFlow

// The mission that is loaded, or null.
MissionBase* LoadedMissionNow();

}  // namespace nudge
