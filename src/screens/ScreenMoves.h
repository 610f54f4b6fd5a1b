// Moves the in-mission screens share: the click, the loaded mission restarted
// from its template, and every screen of a finished mission put away.
#pragma once

namespace nudge {

namespace ScreenMoves {

void PlayButtonSound();
// Closes the loaded mission and starts it again with its intro card; false
// (logged) when no mission is loaded.
bool RestartMission();
// Hides the hint window (which runs its close action), the menu and the outcome
// bar, whichever are open, so nothing of a mission the player leaves stays shown.
void CloseMissionScreens();

}  // namespace ScreenMoves

}  // namespace nudge
