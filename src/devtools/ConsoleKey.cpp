/*
 * Toggles the scene's console on a key press; without a console nothing happens.
 */
#include "devtools/ConsoleKey.h"

#include "devtools/LogToScreen.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"

namespace nudge {

void ConsoleKey::Update() {
  if (GetEngine().GetInput().ConsoleKeyPressedThisFrame()) ToggleLogToScreen(GetScene());
}

}  // namespace nudge
