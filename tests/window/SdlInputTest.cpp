// Desktop input: mouse and touch as the finger, arrow keys as tilt, Space as a
// shake, P as pause, F12 as a screenshot, F1 as the console; and which addresses reach a browser.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/sdl/DesktopInput.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace eng::sdl {
namespace {

// Rounds to whole pixels so that float error cannot change the text: a y of 1075.9999 still prints
// as 1076.
std::string Format(const char* what, Vec2 p) {
  return std::string(what) + "(" + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
         std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// Turns the calls into strings in one log, so a single comparison checks which calls came, with
// what values and in what order. Acceleration stays out of the log; only its latest value is kept.
class RecordingSink : public InputSink {
 public:
  void PointerDown(Vec2 p) override { log.push_back(Format("down", p)); }
  void PointerMove(Vec2 p) override { log.push_back(Format("move", p)); }
  void PointerUp(Vec2 p) override { log.push_back(Format("up", p)); }
  void SetAcceleration(Vec3 g) override { acceleration = g; }
  void Shake(Vec3 jerk) override { log.push_back(jerk.y > 0.0f ? "shake-up" : "shake"); }
  void SetPaused(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
  void RequestScreenshot() override { log.push_back("screenshot"); }
  void Wheel(Vec2 notches) override { log.push_back(Format("wheel", notches)); }
  void ToggleConsole() override { log.push_back("console"); }

  std::vector<std::string> log;
  // Far from any gravity of length 1, so a Tick that never reported a value would fail the
  // comparison.
  Vec3 acceleration{9, 9, 9};
};

// SDL_Event is a union, so the position must go into the member that matches the type. Passing
// SDL_TOUCH_MOUSEID as which marks an event that SDL made up from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

// Finger positions are fractions of the window from 0 to 1, not points as for the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = id;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class DesktopInputTest : public ::testing::Test {
 protected:
  // A high-density window: 320 x 568 points, 640 x 1136 pixels.
  void SetUp() override { Map(640, 1136, 2.0f, {0, 0, 640, 1136}); }
  // The width, height and viewport are in output pixels; density is how many of those make one
  // point. The viewport is the part of the output that the game fills.
  void Map(int width, int height, float density, SDL_Rect viewport) {
    ScreenMapping mapping;
    mapping.pixelsPerPointX = density;
    mapping.pixelsPerPointY = density;
    mapping.outputWidth = width;
    mapping.outputHeight = height;
    mapping.viewport = viewport;
    input.SetMapping(mapping);
  }
  void Send(const SDL_Event& e) { input.Handle(e, sink); }

  DesktopInput input;
  RecordingSink sink;
};

TEST_F(DesktopInputTest, MouseIsTheFingerInScreenPixelsWithYUp) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  Send(Mouse(SDL_MOUSEMOTION, 15, 20));
  Send(Mouse(SDL_MOUSEMOTION, 15, 20));  // No change, no move.
  Send(Mouse(SDL_MOUSEBUTTONUP, 15, 30));
  Send(Mouse(SDL_MOUSEMOTION, 50, 50));  // Hovering is not a finger.
  // Point (10,20) is pixel (20,40) at density 2, and y counted from the bottom is 1136 - 40 =
  // 1096. The release happened at a new place, so a move to it comes before the up.
  const std::vector<std::string> expected = {"down(20,1096)", "move(30,1096)", "move(30,1076)",
                                             "up(30,1076)"};
  EXPECT_EQ(sink.log, expected);
}

TEST_F(DesktopInputTest, WheelNotchesKeepTheirSignEvenWhenTheSystemFlipsThem) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Send(e);
  // SDL reverses the sign when the system scrolls the "natural" way and says so with this flag, so
  // the same 2 must come out as -2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Send(e);
  const std::vector<std::string> expected = {"wheel(0,2)", "wheel(0,-2)"};
  EXPECT_EQ(sink.log, expected);
}

TEST_F(DesktopInputTest, LetterboxBarsTakeNoPressAndDragsSlideAlongTheEdge) {
  // A landscape window: the portrait game sits in the middle, bars at the sides.
  Map(1600, 1136, 1.0f, {480, 0, 640, 1136});
  // The game covers x 480 to 1120, so this press falls in the left bar and neither it nor its
  // release is reported.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500));
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 500));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 500, 1136));
  // A press that began inside goes on outside, held to the edge: x 1500 - 480 = 1020 becomes 640,
  // and y 1136 - 2000 = -864 becomes 0.
  Send(Mouse(SDL_MOUSEMOTION, 1500, 2000));
  Send(Mouse(SDL_MOUSEBUTTONUP, 1500, 2000));
  const std::vector<std::string> expected = {"down(20,0)", "move(640,0)", "up(640,0)"};
  EXPECT_EQ(sink.log, expected);
}

TEST_F(DesktopInputTest, OneTouchAtATimeAndMouseCopiesOfTouchesIgnored) {
  Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7));
  // The same spot as the touch above, (320,568) in pixels; without the check on its source the
  // press would be reported twice.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 160, 284, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 8));  // A second finger is ignored.
  Send(Finger(SDL_FINGERMOTION, 0.2f, 0.2f, 8));
  Send(Finger(SDL_FINGERMOTION, 0.25f, 0.5f, 7));
  // Lifting the ignored finger must not end the press that finger 7 still holds.
  Send(Finger(SDL_FINGERUP, 0.1f, 0.1f, 8));
  Send(Finger(SDL_FINGERUP, 0.25f, 0.75f, 7));
  Send(Mouse(SDL_MOUSEBUTTONUP, 80, 426, SDL_TOUCH_MOUSEID));
  const std::vector<std::string> expected = {"down(320,568)", "move(160,568)", "move(160,284)",
                                             "up(160,284)"};
  EXPECT_EQ(sink.log, expected);
}

TEST_F(DesktopInputTest, KeysShakePauseAndAskForScreenshots) {
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  Send(Key(SDL_KEYDOWN, SDLK_SPACE, 1));  // Held keys repeat: one shake per press.
  Send(Key(SDL_KEYUP, SDLK_SPACE));
  Send(Key(SDL_KEYDOWN, SDLK_p));
  // P switches between pause and resume, so acting on a repeat would undo the pause while the key
  // is still held.
  Send(Key(SDL_KEYDOWN, SDLK_p, 1));
  Send(Key(SDL_KEYDOWN, SDLK_F12));
  Send(Key(SDL_KEYDOWN, SDLK_p));
  Send(Key(SDL_KEYDOWN, SDLK_F1));
  const std::vector<std::string> expected = {"shake-up", "pause", "screenshot", "resume",
                                             "console"};
  EXPECT_EQ(sink.log, expected);
}

TEST_F(DesktopInputTest, MinimisingPausesAndRestoringResumesOnlyWhatItPaused) {
  Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Send(Key(SDL_KEYDOWN, SDLK_p));
  // The player has already paused, so minimising adds no second pause, and the restore that
  // follows has nothing of its own to undo.
  Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // Still paused by the player.
  const std::vector<std::string> expected = {"pause", "resume", "pause"};
  EXPECT_EQ(sink.log, expected);
  EXPECT_TRUE(input.Paused());
}

TEST_F(DesktopInputTest, LosingFocusEndsThePress) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  // The release may go to another window, so the press ends here, at its last position. The late
  // button-up then finds no press and reports nothing.
  Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
  const std::vector<std::string> expected = {"down(20,1116)", "up(20,1116)"};
  EXPECT_EQ(sink.log, expected);
}

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(DesktopInputTest, ArrowKeysTiltTheDeviceAndReleasingRightsIt) {
  input.Tick(0.016f, sink);
  ExpectNear(sink.acceleration, {0, -1, 0});  // Upright.

  Send(Key(SDL_KEYDOWN, SDLK_LEFT));
  for (int i = 0; i < 5; ++i) input.Tick(0.1f, sink);  // 90°/s for 0.5 s.
  ExpectNear(sink.acceleration, DesktopInput::GravityFor(45, 0));
  // Checked against a plain number as well, since the line above would also pass if GravityFor had
  // the wrong sign: left must give a negative x.
  EXPECT_NEAR(sink.acceleration.x, -std::sqrt(0.5f), 1e-4f);
  // 45 + 90 x 0.1 = 54 degrees. Without the limit, one slow frame would tip the device by 450
  // degrees.
  input.Tick(5.0f, sink);  // A long frame counts as 0.1 s.
  ExpectNear(sink.acceleration, DesktopInput::GravityFor(54, 0));

  Send(Key(SDL_KEYUP, SDLK_LEFT));
  // 18 degrees a step brings 54 to zero in three; the fourth shows that it stops upright and does
  // not swing past.
  for (int i = 0; i < 4; ++i) input.Tick(0.1f, sink);  // Rights itself at 180°/s.
  ExpectNear(sink.acceleration, {0, -1, 0});

  Send(Key(SDL_KEYDOWN, SDLK_UP));
  // 25 steps of 9 degrees would make 225, so the result also shows that the tilt stops at 180.
  for (int i = 0; i < 25; ++i) input.Tick(0.1f, sink);
  ExpectNear(sink.acceleration, {0, 1, 0});  // Upside down.
}

// Gravity has length 1 and each row turns one angle only. Roll gives x = -sin and y = -cos, so 30
// degrees is (-0.5, -0.866); pitch gives y = -cos and z = -sin.
TEST(DesktopGravity, RollAndPitchTable) {
  const struct {
    float roll;
    float pitch;
    Vec3 g;
  } cases[] = {
      {0, 0, {0, -1, 0}},
      {90, 0, {-1, 0, 0}},
      {-90, 0, {1, 0, 0}},
      {0, 90, {0, 0, -1}},
      {0, -90, {0, 0, 1}},
      {0, 180, {0, 1, 0}},
      {30, 0, {-0.5f, -std::sqrt(0.75f), 0}},
  };
  for (const auto& c : cases) {
    // ExpectNear fails at the same place whichever row is wrong, so the trace names the angles.
    SCOPED_TRACE(testing::Message() << "roll " << c.roll << " pitch " << c.pitch);
    ExpectNear(DesktopInput::GravityFor(c.roll, c.pitch), c.g);
  }
}

// An accepted address has http or https in either case, then a host that is not empty. Spaces and
// line breaks are refused wherever they stand. The check only answers yes or no, so no browser
// opens here.
TEST(SdlUrls, OnlyPlainWebAddressesReachTheBrowser) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"HTTP://example.org", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"https://example.org/\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
  // 3020 characters of otherwise acceptable address, so only the length can be the reason for
  // refusing it.
  EXPECT_FALSE(IsOpenableUrl("https://example.org/" + std::string(3000, 'a')));
}

}  // namespace
}  // namespace eng::sdl
