#include "app/Backends.h"

#include <cstdlib>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/services/Services.h"

namespace nudge {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The window backend of this build; null while the build has none.
std::unique_ptr<eng::Backend> MakeWindowBackend(const AppOptions& /*options*/) { return nullptr; }

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

BackendChoice MakeBackend(const AppOptions& options) {
  BackendChoice choice;
  if (!options.headless && HasDisplay()) {
    choice.backend = MakeWindowBackend(options);
    if (choice.backend != nullptr) {
      choice.headless = false;
      return choice;
    }
    choice.note = "this build has no window backend; running headless";
  }
  choice.backend = std::make_unique<eng::HeadlessBackend>();
  return choice;
}

void AddBackendServices(eng::Backend& /*backend*/, eng::Services& /*services*/) {}

}  // namespace nudge
