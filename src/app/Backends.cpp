/*
 * Turns the command-line options and the environment into one backend. The window is tried first
 * when a display is reachable and headless was not asked for; a null result falls through to the
 * headless backend, so MakeBackend returns a backend either way. Both paths fill their SDL options
 * through the same helper, and without the SDL macro the window path yields null.
 */
#include "app/Backends.h"

#include <cstdlib>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/services/Services.h"
#ifdef NUDGE_HAS_SDL_BACKEND
#include "platform/backend/sdl/SdlBackend.h"
#endif

namespace nudge {

namespace {

// A variable set to an empty string counts as unset, so DISPLAY= alone does not make the run try a
// window.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

#ifdef NUDGE_HAS_SDL_BACKEND
eng::SdlBackendOptions SdlOptions(const AppOptions& options, const std::string& assetsRoot) {
  eng::SdlBackendOptions sdl;
  sdl.language = options.language;
  sdl.assetsDir = assetsRoot;
  sdl.dataDir = options.dataDir;
  return sdl;
}
#endif

// The window backend of this build; null when it has none or it cannot open.
std::unique_ptr<eng::Backend> MakeWindowBackend([[maybe_unused]] const AppOptions& options,
                                                [[maybe_unused]] const std::string& assetsRoot) {
#ifdef NUDGE_HAS_SDL_BACKEND
  return eng::MakeSdlBackend(SdlOptions(options, assetsRoot));
#else
  return nullptr;
#endif
}

std::unique_ptr<eng::HeadlessBackend> MakeHeadlessBackend(
    [[maybe_unused]] const AppOptions& options, [[maybe_unused]] const std::string& assetsRoot) {
  auto headless = std::make_unique<eng::HeadlessBackend>();
#ifdef NUDGE_HAS_SDL_BACKEND
  // Screenshots draw on SDL's offscreen driver with the software renderer, whose
  // pictures are the same on every machine.
  eng::SdlBackendOptions sdl = SdlOptions(options, assetsRoot);
  sdl.offscreen = true;
  sdl.accelerated = false;
  sdl.width = static_cast<int>(eng::HeadlessBackend::kScreenPixels.x);
  sdl.height = static_cast<int>(eng::HeadlessBackend::kScreenPixels.y);
  // The lambda holds its own copy of the options, so it stays valid after this function returns.
  headless->SetScreenshotRenderer([sdl] { return eng::MakeSdlBackend(sdl); });
#endif
  return headless;
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

BackendChoice MakeBackend(const AppOptions& options, const std::string& assetsRoot) {
  BackendChoice choice;
  if (!options.headless && HasDisplay()) {
    choice.backend = MakeWindowBackend(options, assetsRoot);
    if (choice.backend != nullptr) {
      choice.headless = false;
      return choice;
    }
    // Only a failed attempt at a window leaves a note; a run that asked for headless, or has no
    // display, gets none.
    choice.note = "no window could be opened; running headless";
  }
  choice.backend = MakeHeadlessBackend(options, assetsRoot);
  return choice;
}

void AddWindowServices([[maybe_unused]] eng::Services& services) {
#ifdef NUDGE_HAS_SDL_BACKEND
  services.audio = eng::MakeSdlAudio();
  services.urls = eng::MakeSdlUrlOpener();
#endif
}

}  // namespace nudge
