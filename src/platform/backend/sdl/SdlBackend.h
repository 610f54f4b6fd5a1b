// The desktop backend on SDL2: a resizable window (or SDL's offscreen driver
// for screenshots without a display) that draws the engine's draw list, turns
// mouse, touch and keys into the engine's input, and plays sound.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/scene/DrawList.h"
#include "platform/services/Services.h"

namespace eng {

struct SdlBackendOptions {
  // Draw on SDL's offscreen video driver: no display is needed and no window shows.
  bool offscreen = false;
  // The GPU renderer (falls back to the software one); false forces software,
  // whose pictures are the same on every machine.
  bool accelerated = true;
  bool vsync = true;
  // Window size in points (offscreen: pixels); 0 picks a portrait size that fits the display.
  int width = 0;
  int height = 0;
  std::string title = "Nudge";
  // BCP 47 tag of the device language: picks the fonts.
  std::string language = "en";
  // Sprite sources are relative to this folder; empty means the source tree's assets.
  std::string assetsDir;
  // F12 screenshots go here; empty means SDL's per-user folder for the game.
  std::string dataDir;
};

// An SDL backend, or null (with a logged error) when SDL cannot open one.
std::unique_ptr<Backend> MakeSdlBackend(const SdlBackendOptions& options);

// Music and effects through SDL_mixer. Where no audio device opens, the device
// plays nothing and says so once in the log; the game runs on regardless.
std::unique_ptr<AudioDevice> MakeSdlAudio();

// Opens http and https addresses in the system browser; anything else is refused.
std::unique_ptr<UrlOpener> MakeSdlUrlOpener();
// True for an address MakeSdlUrlOpener would hand to the browser.
bool IsOpenableUrl(const std::string& url);

// The user's preferred language from the desktop (a BCP 47 tag), or "en".
std::string SdlPreferredLanguage();

}  // namespace eng
