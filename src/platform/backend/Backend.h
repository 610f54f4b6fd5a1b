// What the app's loop needs from a backend: events in, frames out. The headless
// backend and the SDL window backend implement it; the engine core never
// includes a backend.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace eng {

class Engine;
class DrawList;
class TextMeasurer;

class Backend {
 public:
  virtual ~Backend() = default;

  // Feeds pending window and device events into the engine's input; false when
  // the player asked to quit.
  virtual bool PumpEvents(Engine& engine) = 0;
  // Shows the frame.
  virtual void Present(const DrawList& list) = 0;
  // Draws the frame into a PNG file; false (with a logged error) when this
  // backend cannot draw.
  virtual bool SaveScreenshot(const DrawList& list, const std::string& path) = 0;
  // Seconds since the backend started, for measuring real frame times.
  virtual double Now() const = 0;
  // The screen size in pixels.
  virtual Vec2 ScreenPixels() const = 0;
  // The measurer whose layout matches what Present draws.
  virtual const TextMeasurer& Measurer() const = 0;
};

}  // namespace eng
