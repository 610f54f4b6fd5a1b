// What the shell asks of windows whose classes come with their own screens: the
// mission intro card. A window class takes the role by deriving from it; until one
// does, the shell's call finds no role and the window only opens.
#pragma once

#include "game/Names.h"

namespace nudge {

class WindowBase;

// Window_MissionStart: shows the mission's title card right after it opens.
class MissionIntroWindow {
 public:
  virtual ~MissionIntroWindow() = default;
  virtual void Open(MissionName mission) = 0;
};

// The window's role, or null when its class does not take it.
template <class Role>
Role* RoleOf(WindowBase* window) {
  return dynamic_cast<Role*>(window);
}

}  // namespace nudge
