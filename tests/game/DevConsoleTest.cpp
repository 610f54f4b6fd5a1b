// The developer console is placed in developer mode only, and F1 shows and hides it.
#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "devtools/LogToScreen.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace nudge::test {
namespace {

// Boots a whole game with and without developer mode and looks for the console component in its
// scene tree. A normal boot must yield null; a developer boot starts with the console enabled, and
// queued key presses then switch it frame by frame.
LogToScreen* Console(ShellGame& game) {
  return game.engine.GetScene().Root().GetComponentInChildren<LogToScreen>(true);
}

TEST(DevConsole, APlayerNeverSeesIt) {
  ShellGame game;
  ASSERT_TRUE(game.booted);
  EXPECT_EQ(Console(game), nullptr);
}

TEST(DevConsole, DeveloperModePlacesItAndTheKeyTogglesIt) {
  ShellGame game(FixtureMissionScene(), {}, /*dev=*/true);
  ASSERT_TRUE(game.booted);
  LogToScreen* console = Console(game);
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->IsActiveAndEnabled());

  game.engine.GetInput().QueueConsoleKey();
  game.Frame();
  // The queued key takes effect during the frame, which disables the component without destroying
  // it, so the pointer stays usable.
  EXPECT_FALSE(console->IsActiveAndEnabled());
  game.Frame();
  EXPECT_FALSE(console->IsActiveAndEnabled()) << "one press, one toggle";

  game.engine.GetInput().QueueConsoleKey();
  game.Frame();
  EXPECT_TRUE(console->IsActiveAndEnabled());
}

}  // namespace
}  // namespace nudge::test
