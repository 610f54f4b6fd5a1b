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

BackendChoice MakeBackend(const AppOptions& options);

// The services that belong to the backend's device (audio, the system browser);
// headless runs keep the engine's recording stand-ins.
void AddBackendServices(eng::Backend& backend, eng::Services& services);

}  // namespace nudge
