// The window manager: one instance per window for the whole run, shown and hidden,
// stacked by the order of opening, and its three log messages.
#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "platform/scene/Raycaster.h"

namespace nudge::test {
namespace {

class OtherWindow : public WindowBase {
 public:
  const char* ClassName() const override { return "OtherWindow"; }
};

class ShellWindows : public ::testing::Test {
 protected:
  size_t WindowCount() const { return game.Overlay().m_WindowPanel->GetNode().ChildCount(); }
  // The window whose graphic is topmost at the screen's centre.
  WindowBase* TopmostWindow() {
    eng::Raycaster raycaster;
    const eng::Vec2 centre = game.engine.Config().screenSize * 0.5f;
    eng::Graphic* top = raycaster.RaycastTopmost(game.engine.GetScene(), centre);
    for (eng::Node* n = top != nullptr ? &top->GetNode() : nullptr; n != nullptr; n = n->Parent()) {
      if (auto* window = n->GetComponent<WindowBase>()) return window;
    }
    return nullptr;
  }
  ShellGame game;
};

TEST_F(ShellWindows, OpeningTwiceReturnsTheSameWindowInitialisedOnce) {
  const size_t before = WindowCount();
  WindowBase* first = game.Windows().OpenWindow(WindowName::Window_Menu);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_WindowName, WindowName::Window_Menu);
  EXPECT_EQ(first->m_manager.Get(), &game.Windows());
  first->m_WindowName = WindowName::None;  // Init would put it back.
  WindowBase* second = game.Windows().OpenWindow(WindowName::Window_Menu);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->m_WindowName, WindowName::None);
  EXPECT_EQ(WindowCount(), before + 1);
  first->m_WindowName = WindowName::Window_Menu;
}

TEST_F(ShellWindows, TheLastOpenedWindowIsOnTop) {
  WindowBase* menu = game.Windows().OpenWindow(WindowName::Window_Menu);
  WindowBase* tips = game.Windows().OpenWindow(WindowName::Window_Tips);
  game.Frame();
  EXPECT_EQ(TopmostWindow(), tips);
  game.Windows().OpenWindow(WindowName::Window_Menu);
  game.Frame();
  EXPECT_EQ(TopmostWindow(), menu);
  EXPECT_TRUE(tips->GetNode().ActiveInHierarchy());
}

TEST_F(ShellWindows, HiddenWindowsStayKnownAndClosingThemAgainSaysNothing) {
  game.Windows().OpenWindow(WindowName::Window_Menu);
  eng::ScopedLogCapture logs;
  game.Windows().CloseWindow(WindowName::Window_Menu);
  game.Windows().CloseWindow(WindowName::Window_Menu);
  WindowBase* hidden = game.Windows().GetWindow(WindowName::Window_Menu);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->GetNode().ActiveInHierarchy());
  // The start window, hidden while a mission runs, is found too; a restart closes
  // it again without a word.
  game.Game().StartMission(MissionName::Mission1);
  EXPECT_NE(game.Windows().GetWindow(WindowName::Window_Start), nullptr);
  MissionManager::Instance->CloseMissionNow();
  game.Game().StartMission(MissionName::Mission1);
  EXPECT_TRUE(logs.Records().empty());
}

TEST_F(ShellWindows, WindowsNeverCreatedAndMissingTemplatesAreLogged) {
  eng::ScopedLogCapture logs;
  EXPECT_EQ(game.Windows().GetWindow(WindowName::Window_Chat), nullptr);
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "不存在已打开窗口：Window_Chat"), 1u);
  game.Windows().CloseWindow(WindowName::Window_Chat);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "不存在可关闭窗口：Window_Chat"), 1u);

  const size_t before = WindowCount();
  EXPECT_EQ(game.Windows().OpenWindow(WindowName::None), nullptr);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "Prefabs/Windows/下不存在窗口预制体None"), 1u);
  EXPECT_EQ(game.Windows().FindWindow(WindowName::None), nullptr);
  EXPECT_EQ(WindowCount(), before);
}

TEST_F(ShellWindows, AskingForAnotherClassGivesNothingAndSaysSo) {
  eng::ScopedLogCapture logs;
  EXPECT_EQ(game.Windows().OpenWindow<OtherWindow>(WindowName::Window_Menu), nullptr);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "Window_Menu is a Window_Menu"), 1u);
  // The window itself was created and opened; asked for its real class it is there.
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Menu));
}

TEST_F(ShellWindows, TheCloseButtonSoundsAndCloses) {
  WindowBase* menu = game.Windows().OpenWindow(WindowName::Window_Menu);
  game.Wait(0.3f);  // The menu's panel slides in.
  game.Audio().TakePlayed();
  game.Tap(*menu->GetNode().FindDescendant("Close"));
  EXPECT_FALSE(menu->GetNode().ActiveInHierarchy());
  EXPECT_EQ(CountPlayed(game.Audio().TakePlayed(), "Button"), 1u);
}

}  // namespace
}  // namespace nudge::test
