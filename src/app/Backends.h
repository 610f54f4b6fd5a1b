// Which backend a run gets: the window where there is a display, headless when
// asked, when there is none, or when this build has no window backend.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace eng {
class Backend;
struct Services;
}  // namespace eng

namespace nudge {

struct BackendChoice {
  std::unique_ptr<eng::Backend> backend;
  bool headless = true;
  std::string note;  // Why the run is headless although a window was possible.
};

// True when a window system is reachable ($DISPLAY or $WAYLAND_DISPLAY set).
bool HasDisplay();

// `assetsRoot` is where a drawing backend finds the sprites' files.
BackendChoice MakeBackend(const AppOptions& options, const std::string& assetsRoot);

// The services that belong to a window's device (audio, the system browser);
// headless and scripted runs keep the engine's recording stand-ins.
void AddWindowServices(eng::Services& services);

}  // namespace nudge
