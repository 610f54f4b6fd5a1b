// The running app as the scenario driver and the monkey see it: the engine of
// the current life, the game (if this build has one), one frame at a time, a
// restart, a screenshot.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class Engine;
class GameHost;
class ComponentRegistry;

class ScenarioApp {
 public:
  virtual ~ScenarioApp() = default;

  // The engine of the current life; a restart replaces it.
  virtual Engine& GetEngine() = 0;
  // The game, or null when this build has none.
  virtual GameHost* Game() = 0;
  // The component classes, for reading script fields (`@m_Field`).
  virtual const ComponentRegistry& Registry() const = 0;
  // Advances one fixed frame of 1/60 s and presents it.
  virtual void StepFrame() = 0;
  // Ends this life and boots again on the same store; false (logged) when the
  // new life could not start.
  virtual bool Restart() = 0;
  // Draws the current frame into a PNG file, with the tap ring over `mark` (a
  // screen point, as the pointer gets it) when given; false (logged) when this
  // backend cannot.
  virtual bool SaveScreenshot(const std::string& path, const std::optional<Vec2>& mark) = 0;
};

}  // namespace eng
