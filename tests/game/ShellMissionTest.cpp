// Missions: the outcome a mission reports, the work it leaves for later, and the
// bag it opens and empties.
#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "game/CoroutineManager.h"
#include "mission/Window_Bag.h"
#include "ui/PopBase.h"

namespace nudge::test {
namespace {

// Plays missions in a complete game shell and checks which of their effects survive when the
// mission closes. The fixture builds a new game for each test, Start loads a mission into it, and
// the tests then let time pass with Wait or Frame before they look at windows, bag and log. Delays
// belong either to the mission, and die with it, or to the game-wide scheduler, and live on. The
// bag is shared: one window serves mission after mission and is emptied between them.
class ShellMission : public ::testing::Test {
 protected:
  // Dereferences the current mission, so it suits only names whose mission loads. The reference is
  // good until that mission closes; call Start again for a new one.
  MissionBase& Start(MissionName name = MissionName::Mission1) {
    game.Game().StartMission(name);
    return *game.Mission();
  }
  ShellGame game;
};

TEST_F(ShellMission, SuccessOpensTheWakeUpWindowAfterItsDelay) {
  MissionBase& mission = Start();
  mission.OpenWakeWindow(true, true, 3.0f);
  // The two waits bracket the 3.0 second delay: nothing at 2.9, open at 3.1.
  game.Wait(2.9f);
  EXPECT_EQ(game.Windows().FindWindow(WindowName::Window_WakeUp), nullptr);
  game.Wait(0.2f);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_WakeUp));
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_Dance));
}

TEST_F(ShellMission, FailureOpensTheFailureSceneOnly) {
  Start().OpenWakeWindow(false, false, 1.0f);
  game.Wait(1.1f);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Dance));
  EXPECT_EQ(game.Windows().FindWindow(WindowName::Window_WakeUp), nullptr);
}

TEST_F(ShellMission, OnlyTheFirstOutcomeOfAMissionCounts) {
  MissionBase& mission = Start();
  eng::ScopedLogCapture logs;
  mission.OpenWakeWindow(false, false, 1.0f);
  // The second report has the shorter delay, 0.5 against 1.0 seconds. If it were accepted, the
  // wake-up window would open first, and the wait of 2.0 covers both delays.
  mission.OpenWakeWindow(true, true, 0.5f);
  game.Wait(2.0f);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Dance));
  EXPECT_EQ(game.Windows().FindWindow(WindowName::Window_WakeUp), nullptr);
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "Mission1 reported a second outcome (success)"), 1u);
  EXPECT_TRUE(mission.HasOutcome());

  // A restart is a new life of the mission: it may report again.
  MissionManager::Instance->CloseMissionNow();
  MissionBase& again = Start();
  // The outcome flag belongs to one loaded mission, not to its name, so the same mission starts
  // without one.
  EXPECT_FALSE(again.HasOutcome());
  again.OpenWakeWindow(true, true, 0.0f);
  game.Wait(0.1f);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_WakeUp));
}

TEST_F(ShellMission, AnOutcomeStillPendingWhenThePlayerLeavesOpensNothing) {
  struct Case {
    const char* leave;
    std::function<void(ShellGame&)> act;
  };
  const std::vector<Case> cases = {
      {"home", [](ShellGame& g) { g.Game().BackToStart(); }},
      {"restart",
       [](ShellGame& g) {
         MissionManager::Instance->CloseMissionNow();
         g.Game().StartMission(MissionName::Mission1);
       }},
      {"next mission", [](ShellGame& g) { g.Overlay().NewMission(MissionName::Mission2); }},
  };
  for (const Case& c : cases) {
    // A separate game per case keeps the windows of one way of leaving from deciding the result of
    // the next.
    ShellGame fresh;
    fresh.Game().StartMission(MissionName::Mission1);
    fresh.Mission()->OpenWakeWindow(true, true, 1.0f);
    // The report is due at 1.0 second and the player leaves at 0.5. The later wait runs to 2.0,
    // well past the due time. In the restart case a mission of the same name is loaded by then, so
    // the name alone must not keep the report alive.
    fresh.Wait(0.5f);
    eng::ScopedLogCapture logs;
    c.act(fresh);
    fresh.Wait(1.5f);
    EXPECT_EQ(fresh.Windows().FindWindow(WindowName::Window_WakeUp), nullptr) << c.leave;
    EXPECT_EQ(logs.Count(eng::LogType::Error), 0u) << c.leave;
    EXPECT_EQ(logs.Count(eng::LogType::Warning), 0u) << c.leave;
  }
}

TEST_F(ShellMission, AMissionsOwnDelayRunsOnlyWhileItIsLoaded) {
  MissionBase& mission = Start();
  eng::Handle<eng::Node> toy = game.MissionNode("Toy");
  int ran = 0;
  mission.DelayStart(1.0f, [&ran, toy] {
    ++ran;
    toy->SetActive(false);
  });
  // The integer picks the overload that waits a frame, while 1.0f above picks seconds. After one
  // frame only this action has run, so the count is 1; the timed one makes it 2.
  mission.DelayStart(1, [&ran] { ++ran; });
  game.Frame();
  EXPECT_EQ(ran, 1);
  game.Wait(1.0f);
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(toy->ActiveSelf());

  game.Game().BackToStart();
  MissionBase& third = Start();
  eng::Handle<eng::Node> thirdToy = game.MissionNode("Toy");
  third.DelayStart(1.0f, [&ran, thirdToy] {
    ++ran;
    thirdToy->SetActive(false);
  });
  // Half of the 1.0 second delay has passed when the mission closes. The action would touch a toy
  // that went with its mission, so it has to be dropped, and the count stays at 2.
  game.Wait(0.5f);
  game.Game().BackToStart();
  game.Wait(1.0f);
  EXPECT_EQ(ran, 2);
}

TEST_F(ShellMission, TheGameWideDelayOutlivesTheMissionThatScheduledIt) {
  Start();
  int ran = 0;
  // Scheduled on the manager instead of the mission, so going home does not cancel it. It may
  // therefore capture only what outlives the mission.
  CoroutineManager::Instance->DelayStart(1.0f, [&ran] { ++ran; });
  game.Game().BackToStart();
  game.Wait(1.1f);
  EXPECT_EQ(ran, 1);
}

TEST_F(ShellMission, OpeningOpensTheBagAndClosingEmptiesIt) {
  MissionBase& mission = Start();
  // The mission only borrows the bag from the window manager. That is why this pointer can still
  // be read after the mission has closed.
  Window_Bag* bag = mission.m_Bag.Get();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag, game.Windows().FindWindow(WindowName::Window_Bag));
  EXPECT_TRUE(bag->GetNode().ActiveInHierarchy());
  bag->GetItem(MakeItem("Key", ItemType::Normal), true);
  EXPECT_EQ(bag->Count(), 1);
  game.Game().BackToStart();
  EXPECT_EQ(bag->Count(), 0);
  EXPECT_FALSE(bag->GetNode().ActiveInHierarchy());
  Start();
  bag->GetItem(MakeItem("Key", ItemType::Normal), true);
  // Goes straight to the next mission without passing through home; the bag has to be emptied on
  // this path as well.
  game.Overlay().NewMission(MissionName::Mission2);
  EXPECT_EQ(bag->Count(), 0);
  EXPECT_EQ(game.Mission()->m_Bag.Get(), bag);
}

TEST_F(ShellMission, OnlyTheFirstPopupClosesTheBagsCloseUp) {
  Window_Bag& bag = *Start().m_Bag;
  game.Wait(2.0f);
  // The close-up covers the middle of the room: the pop-ups open as their buttons would.
  auto open = [this](const char* name) { game.MissionNode(name)->GetComponent<PopBase>()->Open(); };
  bag.m_BigGo->SetActive(true);
  open("PopA");
  EXPECT_FALSE(bag.IsBigShowing());
  bag.m_BigGo->SetActive(true);
  // PopA is still open, so PopB is the second pop-up and leaves the close-up alone.
  open("PopB");
  EXPECT_TRUE(game.MissionNode("PopB")->ActiveSelf());
  EXPECT_TRUE(bag.IsBigShowing());
  game.Overlay().CloseAllPop();
  EXPECT_FALSE(game.MissionNode("PopA")->ActiveSelf());
  EXPECT_FALSE(game.MissionNode("PopB")->ActiveSelf());
  EXPECT_FALSE(game.Overlay().m_OtherCloseGo->ActiveSelf());
  // Closing all pop-ups emptied the stack, so PopA counts as the first again and hides the
  // close-up.
  open("PopA");
  EXPECT_FALSE(bag.IsBigShowing());
}

TEST_F(ShellMission, ScrollingWithoutAPanelRowIsLogged) {
  MissionBase& mission = Start();
  mission.m_PanelsTrans.Reset();
  eng::ScopedLogCapture logs;
  mission.ScroolPanel(1);
  // The index moves on even though there is no row to scroll; only the scrolling itself is given
  // up, with an error.
  EXPECT_EQ(mission.m_PanelIndex, 1);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "no panel row"), 1u);
}

}  // namespace
}  // namespace nudge::test
