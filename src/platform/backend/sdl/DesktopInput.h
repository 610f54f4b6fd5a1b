// Desktop stand-ins for a phone: the mouse or a touch is the finger, the arrow
// keys tilt the device, Space shakes it, P pauses and resumes the app, F12
// asks for a screenshot. Turns SDL events into calls on an InputSink.
#pragma once

#include <SDL.h>

#include "platform/core/Math.h"

namespace eng::sdl {

class InputSink {
 public:
  virtual ~InputSink() = default;
  // Screen pixels of the game's viewport, origin bottom-left, Y up.
  virtual void PointerDown(Vec2 screen) = 0;
  virtual void PointerMove(Vec2 screen) = 0;
  virtual void PointerUp(Vec2 screen) = 0;
  virtual void SetAcceleration(Vec3 g) = 0;
  virtual void Shake(Vec3 jerk) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void RequestScreenshot() = 0;
  // Mouse wheel notches (x right, y away from the player); the console scrolls with them.
  virtual void Wheel(Vec2 notches) = 0;
  // The developer key: shows or hides the log console where there is one.
  virtual void ToggleConsole() = 0;
};

// Where the game is drawn inside the window.
struct ScreenMapping {
  float pixelsPerPointX = 1.0f;  // High-density screens have more pixels than points.
  float pixelsPerPointY = 1.0f;
  int outputWidth = 0;  // The window in pixels.
  int outputHeight = 0;
  SDL_Rect viewport{0, 0, 0, 0};  // The game's area in window pixels.
};

class DesktopInput {
 public:
  // How fast a held arrow key tilts the device, and how fast it rights itself.
  static constexpr float kTiltDegreesPerSecond = 90.0f;
  static constexpr float kRightingDegreesPerSecond = 180.0f;
  static constexpr float kMaxRollDegrees = 90.0f;
  // Up tips the top of the device back, past lying flat, until it is upside down.
  static constexpr float kMaxPitchDegrees = 180.0f;
  static constexpr float kMinPitchDegrees = -90.0f;
  // Space adds this for one physics step: a sharp upward jerk.
  static constexpr Vec3 kShakeJerk{0.0f, 1.5f, 0.0f};

  void SetMapping(const ScreenMapping& mapping) { m_Mapping = mapping; }
  void Handle(const SDL_Event& event, InputSink& sink);
  // Advances the tilt by `seconds` and reports the acceleration when it changed.
  void Tick(float seconds, InputSink& sink);

  // Gravity in device axes for a roll (about the screen's normal, positive to
  // the left) and a pitch (about the screen's X axis, positive top-back).
  static Vec3 GravityFor(float rollDegrees, float pitchDegrees);
  bool Paused() const { return m_Paused; }

 private:
  enum class Source { None, Mouse, Touch };

  // Window points to game pixels; false when outside the game's area.
  bool ToScreen(float pixelX, float pixelY, Vec2& screen) const;
  void Press(float pixelX, float pixelY, Source source, SDL_FingerID finger, InputSink& sink);
  void Drag(float pixelX, float pixelY, InputSink& sink);
  void Release(float pixelX, float pixelY, InputSink& sink);
  void Key(const SDL_KeyboardEvent& key, bool down, InputSink& sink);
  void Window(const SDL_WindowEvent& window, InputSink& sink);
  void SetPaused(bool paused, InputSink& sink);

  ScreenMapping m_Mapping;
  Source m_Source = Source::None;
  SDL_FingerID m_Finger = 0;
  Vec2 m_LastScreen;
  bool m_Left = false;
  bool m_Right = false;
  bool m_Up = false;
  bool m_Down = false;
  float m_Roll = 0.0f;
  float m_Pitch = 0.0f;
  bool m_AccelerationSent = false;
  Vec3 m_SentAcceleration;
  bool m_Paused = false;
  bool m_PausedByMinimise = false;
};

}  // namespace eng::sdl
