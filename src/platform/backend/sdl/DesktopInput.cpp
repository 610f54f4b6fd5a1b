/*
 * Translates SDL events into the input of a one-finger device that can be tilted, and passes it to
 * an InputSink. Handle scales mouse and touch positions to output pixels, and Press, Drag and
 * Release follow a single press whose owner is kept in m_Source. Arrow keys only record what is
 * held; Tick turns that into roll and pitch over time and sends the resulting gravity.
 */
#include "platform/backend/sdl/DesktopInput.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

// Moves `value` toward `target` by at most `step`.
float Approach(float value, float target, float step) {
  // The limit stops it from overshooting: 5 toward 0 in steps of 3 gives 2, then 0.
  if (value < target) return std::min(target, value + step);
  return std::max(target, value - step);
}

}  // namespace

// The result always has length 1: a roll of 30 degrees without pitch gives about (-0.5, -0.87, 0).
Vec3 DesktopInput::GravityFor(float rollDegrees, float pitchDegrees) {
  const float roll = rollDegrees * kDegToRad;
  const float pitch = pitchDegrees * kDegToRad;
  // Upright the device reads (0, -1, 0); rolling left sends gravity to -X,
  // tipping the top back sends it into the screen (-Z), then to +Y.
  const float x = -std::sin(roll);
  const float y = -std::cos(roll) * std::cos(pitch);
  const float z = -std::cos(roll) * std::sin(pitch);
  return {x, y, z};
}

// Window y grows downward and screen y upward from the viewport's bottom edge: with v.y = 50 and
// v.h = 1000, pixel 50 becomes 1000 and pixel 1050 becomes 0. The position is written even when
// the result is false, which Drag relies on.
bool DesktopInput::ToScreen(float pixelX, float pixelY, Vec2& screen) const {
  const SDL_Rect& v = m_Mapping.viewport;
  const float x = pixelX - static_cast<float>(v.x);
  const float y = static_cast<float>(v.h) - (pixelY - static_cast<float>(v.y));
  screen = {x, y};
  return x >= 0.0f && y >= 0.0f && x <= static_cast<float>(v.w) && y <= static_cast<float>(v.h);
}

void DesktopInput::Press(float pixelX, float pixelY, Source source, SDL_FingerID finger,
                         InputSink& sink) {
  if (m_Source != Source::None) return;  // One finger at a time.
  Vec2 screen;
  // A press outside the viewport leaves m_Source at None, so its later moves and release are
  // ignored too.
  if (!ToScreen(pixelX, pixelY, screen)) return;
  m_Source = source;
  m_Finger = finger;
  m_LastScreen = screen;
  sink.PointerDown(screen);
}

void DesktopInput::Drag(float pixelX, float pixelY, InputSink& sink) {
  Vec2 screen;
  ToScreen(pixelX, pixelY, screen);
  // Outside the game's area the finger slides along its edge.
  const SDL_Rect& v = m_Mapping.viewport;
  screen = {Clamp(screen.x, 0.0f, static_cast<float>(v.w)),
            Clamp(screen.y, 0.0f, static_cast<float>(v.h))};
  if (screen == m_LastScreen) return;
  m_LastScreen = screen;
  sink.PointerMove(screen);
}

// The last move is sent first, so the pointer goes up at a position the sink already knows, held
// inside the viewport.
void DesktopInput::Release(float pixelX, float pixelY, InputSink& sink) {
  Drag(pixelX, pixelY, sink);
  m_Source = Source::None;
  sink.PointerUp(m_LastScreen);
}

void DesktopInput::SetPaused(bool paused, InputSink& sink) {
  if (paused == m_Paused) return;
  m_Paused = paused;
  sink.SetPaused(paused);
}

void DesktopInput::Key(const SDL_KeyboardEvent& key, bool down, InputSink& sink) {
  switch (key.keysym.sym) {
    case SDLK_LEFT:
      m_Left = down;
      return;
    case SDLK_RIGHT:
      m_Right = down;
      return;
    case SDLK_UP:
      m_Up = down;
      return;
    case SDLK_DOWN:
      m_Down = down;
      return;
    default:
      break;
  }
  // From here on only fresh presses count: holding the space bar shakes once.
  if (!down || key.repeat != 0) return;
  switch (key.keysym.sym) {
    case SDLK_SPACE:
      sink.Shake(kShakeJerk);
      break;
    case SDLK_p:
      // The player's choice replaces the automatic pause, so restoring the window later does not
      // change it.
      m_PausedByMinimise = false;
      SetPaused(!m_Paused, sink);
      break;
    case SDLK_F12:
      sink.RequestScreenshot();
      break;
    case SDLK_F1:
      sink.ToggleConsole();
      break;
    default:
      break;
  }
}

void DesktopInput::Window(const SDL_WindowEvent& window, InputSink& sink) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      // A pause already in force is not marked as the window's own, so a game paused with P stays
      // paused after minimising and restoring.
      if (!m_Paused) {
        SetPaused(true, sink);
        m_PausedByMinimise = true;
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (m_PausedByMinimise) SetPaused(false, sink);
      m_PausedByMinimise = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A press must always end; the release may never reach an unfocused window.
      if (m_Source != Source::None) {
        m_Source = Source::None;
        sink.PointerUp(m_LastScreen);
      }
      // Key releases may go to another window as well; without this the tilt would stay held.
      m_Left = m_Right = m_Up = m_Down = false;
      break;
    default:
      break;
  }
}

void DesktopInput::Handle(const SDL_Event& event, InputSink& sink) {
  // Mouse positions come in window points, touches as fractions of the window. At two pixels per
  // point a mouse x of 100 becomes 200; on an output 1280 wide a touch x of 0.5 becomes 640.
  const float px = m_Mapping.pixelsPerPointX;
  const float py = m_Mapping.pixelsPerPointY;
  const auto ow = static_cast<float>(m_Mapping.outputWidth);
  const auto oh = static_cast<float>(m_Mapping.outputHeight);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the touch events speak for them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      Press(static_cast<float>(event.button.x) * px, static_cast<float>(event.button.y) * py,
            Source::Mouse, 0, sink);
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only during a mouse press, so hovering sends nothing.
      if (event.motion.which == SDL_TOUCH_MOUSEID || m_Source != Source::Mouse) break;
      Drag(static_cast<float>(event.motion.x) * px, static_cast<float>(event.motion.y) * py, sink);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          m_Source != Source::Mouse) {
        break;
      }
      Release(static_cast<float>(event.button.x) * px, static_cast<float>(event.button.y) * py,
              sink);
      break;
    case SDL_FINGERDOWN:
      Press(event.tfinger.x * ow, event.tfinger.y * oh, Source::Touch, event.tfinger.fingerId,
            sink);
      break;
    case SDL_FINGERMOTION:
      if (m_Source != Source::Touch || event.tfinger.fingerId != m_Finger) break;
      Drag(event.tfinger.x * ow, event.tfinger.y * oh, sink);
      break;
    case SDL_FINGERUP:
      if (m_Source != Source::Touch || event.tfinger.fingerId != m_Finger) break;
      Release(event.tfinger.x * ow, event.tfinger.y * oh, sink);
      break;
    case SDL_MOUSEWHEEL: {
      // SDL reports flipped scrolling with opposite signs; this turns them back.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      sink.Wheel({static_cast<float>(event.wheel.x) * flip, static_cast<float>(event.wheel.y) * flip});
      break;
    }
    case SDL_KEYDOWN:
      Key(event.key, true, sink);
      break;
    case SDL_KEYUP:
      Key(event.key, false, sink);
      break;
    case SDL_WINDOWEVENT:
      Window(event.window, sink);
      break;
    default:
      break;
  }
}

void DesktopInput::Tick(float seconds, InputSink& sink) {
  // The cap keeps a long stall from swinging the tilt in one jump.
  const float dt = Clamp(seconds, 0.0f, 0.1f);
  const float tilt = kTiltDegreesPerSecond * dt;
  const float righting = kRightingDegreesPerSecond * dt;
  // Opposite keys cancel to 0, which lets the device right itself as if neither were held.
  const int roll = (m_Left ? 1 : 0) - (m_Right ? 1 : 0);
  const int pitch = (m_Up ? 1 : 0) - (m_Down ? 1 : 0);
  m_Roll = roll != 0 ? Approach(m_Roll, static_cast<float>(roll) * kMaxRollDegrees, tilt)
                     : Approach(m_Roll, 0.0f, righting);
  // Each pitch direction has its own limit, hence three cases where roll multiplies one limit by
  // its sign.
  m_Pitch = pitch > 0   ? Approach(m_Pitch, kMaxPitchDegrees, tilt)
            : pitch < 0 ? Approach(m_Pitch, kMinPitchDegrees, tilt)
                        : Approach(m_Pitch, 0.0f, righting);
  const Vec3 g = GravityFor(m_Roll, m_Pitch);
  // Unchanged gravity is not sent again; the flag makes sure the first Tick sends whatever the
  // stored value is.
  if (m_AccelerationSent && g == m_SentAcceleration) return;
  m_AccelerationSent = true;
  m_SentAcceleration = g;
  sink.SetAcceleration(g);
}

}  // namespace eng::sdl
