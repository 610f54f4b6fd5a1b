// The outcome windows: the wake-up scene's timeline, its skip and its replay, the
// girl's fade to black, the failure dance, and the unlock a success brings.
#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "platform/tween/Tween.h"
#include "screens/Window_BackUI.h"
#include "screens/Window_Dance.h"
#include "screens/Window_GirlSleep.h"
#include "screens/Window_WakeUp.h"

namespace nudge::test {
namespace {

// Plays the outcome windows frame by frame in a booted game and checks what they leave behind. The
// fixture starts Mission1, so a success has a next mission to unlock; a test then opens a window
// through the WindowManager, advances the game and reads pictures, sounds and stored unlock keys.
// Time moves only as frames are run, so the timing checks straddle the expected moment: the window
// is still up shortly before it, and Window_BackUI has taken over shortly after.
class Outcome : public ::testing::Test {
 protected:
  Outcome() {
    game.Game().StartMission(MissionName::Mission1);
    game.Wait(2.0f);
    // Empties the record of played clips, so later counts hold only what the test itself caused.
    game.Audio().TakePlayed();
  }
  // Opening takes two steps: the manager brings the window up, then Open chooses the form and the
  // outcome. A test that closes the window and replays it calls Open again on the same object.
  Window_WakeUp& OpenWakeUp(bool isWakeUp = true, bool success = true) {
    auto* window = game.Windows().OpenWindow<Window_WakeUp>(WindowName::Window_WakeUp);
    window->Open(isWakeUp, success);
    return *window;
  }
  static float Alpha(const Window_WakeUp& window, size_t picture) {
    return window.m_WakeUpImages[picture]->color.a;
  }
  bool BarOpen() const { return game.WindowOpen(WindowName::Window_BackUI); }

  ShellGame game;
};

TEST_F(Outcome, TheWakeUpScenePlaysThroughAndHandsOverAt245Seconds) {
  UIRoot::Instance->m_DarkMaskImage->raycastTarget = true;
  Window_WakeUp& window = OpenWakeUp();
  // Opening alone must release the mask: no frame has run since it was set. The same goes for the
  // Mission2 unlock below, which is stored before the scene plays.
  EXPECT_FALSE(UIRoot::Instance->m_DarkMaskImage->raycastTarget);
  EXPECT_EQ(game.engine.GetStore().GetInt("Mission2", 0), 1);
  EXPECT_TRUE(window.m_ZGo->ActiveSelf());
  game.Wait(0.7f);
  EXPECT_TRUE(window.m_ZGo->ActiveSelf());
  // The waits add up from the opening: the letters are still there at 0.7 s and gone at 0.8 s,
  // with the sound played by then.
  game.Wait(0.1f);
  EXPECT_FALSE(window.m_ZGo->ActiveSelf());
  EXPECT_EQ(CountPlayed(game.Audio().TakePlayed(), "WakeUp"), 1u);
  game.Wait(0.1f);
  EXPECT_FLOAT_EQ(Alpha(window, 1), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(window, 2), 0.0f);
  game.Wait(0.6f);
  EXPECT_FLOAT_EQ(Alpha(window, 2), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(window, 0), 0.0f);
  // 0.7 + 0.1 + 0.1 + 0.6 + 0.9 gives 2.4 s, just before the hand-over at 2.45 s; the next 0.1 s
  // passes it.
  game.Wait(0.9f);
  EXPECT_TRUE(window.GetNode().ActiveSelf());
  EXPECT_FALSE(BarOpen());
  game.Wait(0.1f);
  EXPECT_FALSE(window.GetNode().ActiveSelf());
  EXPECT_TRUE(BarOpen());
}

TEST_F(Outcome, AnEarlyTapSkipsToTheLastPictureAndASecondMovesOn) {
  Window_WakeUp& window = OpenWakeUp();
  game.Wait(0.3f);
  window.Btn_BgClick();
  EXPECT_FALSE(window.m_ZGo->ActiveSelf());
  EXPECT_EQ(CountPlayed(game.Audio().TakePlayed(), "WakeUp"), 1u);
  EXPECT_FLOAT_EQ(Alpha(window, 1), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(window, 2), 1.0f);
  // Three seconds outlast the whole 2.45 s timeline, so this shows that the skip also cancelled
  // the automatic hand-over. Only the second tap moves on.
  game.Wait(3.0f);
  EXPECT_TRUE(window.GetNode().ActiveSelf());
  EXPECT_FALSE(BarOpen());
  window.Btn_BgClick();
  EXPECT_FALSE(window.GetNode().ActiveSelf());
  EXPECT_TRUE(BarOpen());
  EXPECT_TRUE(window.IsSuccess());
}

TEST_F(Outcome, ASecondOpeningReplaysFromTheStartWhileTheLettersGoOnWhereTheyStopped) {
  Window_WakeUp& window = OpenWakeUp();
  game.Wait(0.6f);
  // The letter's position is kept to show that its movement pauses with the window: unchanged
  // after a second closed, moving again once reopened. The pictures, in contrast, are reset by
  // Close.
  const eng::Vec2 letterAtClose = window.m_ZTrans[0]->anchoredPosition;
  window.Close();
  EXPECT_FLOAT_EQ(Alpha(window, 1), 0.0f);
  game.Wait(1.0f);
  EXPECT_EQ(window.m_ZTrans[0]->anchoredPosition, letterAtClose);

  window.Open(true, true);
  EXPECT_TRUE(window.m_ZGo->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(window, 1), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(window, 2), 0.0f);
  game.Wait(0.1f);
  EXPECT_NE(window.m_ZTrans[0]->anchoredPosition, letterAtClose);
  game.Wait(0.8f);
  EXPECT_FLOAT_EQ(Alpha(window, 1), 1.0f);
  // 0.1 + 0.8 + 1.6 gives 2.5 s since the reopening, so the replay runs its full length and is not
  // shortened by the 0.6 s already seen.
  game.Wait(1.6f);
  EXPECT_TRUE(BarOpen());
}

TEST_F(Outcome, TheSleepFormShowsTheSleepPictureAndHandsOverAt135Seconds) {
  Window_WakeUp& window = OpenWakeUp(false, false);
  EXPECT_EQ(game.engine.GetStore().GetInt("Mission2", 0), 0);
  game.Wait(0.9f);
  EXPECT_FLOAT_EQ(Alpha(window, 0), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(window, 1), 0.0f);
  EXPECT_TRUE(window.m_ZGo->ActiveSelf());
  EXPECT_EQ(CountPlayed(game.Audio().TakePlayed(), "WakeUp"), 0u);
  // 0.9 + 0.4 gives 1.3 s, before the hand-over at 1.35 s; the next step reaches 1.4 s.
  game.Wait(0.4f);
  EXPECT_FALSE(BarOpen());
  game.Wait(0.1f);
  EXPECT_TRUE(BarOpen());
  EXPECT_FALSE(window.IsSuccess());
}

TEST_F(Outcome, ASuccessAfterTheLastMissionOrWithNoneLoadedUnlocksNothing) {
  MissionManager::Instance->CloseMissionNow();
  game.Game().StartMission(MissionName::Mission20);
  OpenWakeUp();
  // The default of -1 tells a key that was never written from one stored as 0.
  EXPECT_EQ(game.engine.GetStore().GetInt("Mission21", -1), -1);
  game.Windows().CloseWindow(WindowName::Window_WakeUp);
  MissionManager::Instance->CloseMissionNow();
  eng::ScopedLogCapture logs;
  OpenWakeUp();
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "unlocks nothing"), 1u);
}

TEST_F(Outcome, TheGirlSleepsOnIntoTheDarkAndATapDuringTheDelayEndsItAtOnce) {
  // Both passes use the same game, so the white start colour in the second also proves that
  // reopening undoes the fade to black of the first.
  for (bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "tapped" : "untouched");
    auto* window = game.Windows().OpenWindow<Window_GirlSleep>(WindowName::Window_GirlSleep);
    const eng::Color start = window->m_Bg->color;
    EXPECT_EQ(start, eng::Color::White());
    if (tap) {
      game.Wait(0.5f);
      window->Btn_BgClick();
    } else {
      game.Wait(1.5f);
      EXPECT_LT(window->m_Bg->color.r, 1.0f);
      EXPECT_GT(window->m_Bg->color.r, 0.0f);
      // 1.5 + 0.45 gives 1.95 s with the window still up; 0.1 s more takes it to 2.05 s, when it
      // must be black and closed.
      game.Wait(0.45f);
      EXPECT_TRUE(window->GetNode().ActiveSelf());
      game.Wait(0.1f);
    }
    EXPECT_EQ(window->m_Bg->color, eng::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(window->GetNode().ActiveSelf());
    EXPECT_TRUE(BarOpen());
    // The bar is closed again so that the next pass cannot find it left open from this one.
    game.Windows().CloseWindow(WindowName::Window_BackUI);
  }
}

TEST_F(Outcome, TheDanceWaitsForATapAndClearsTheMask) {
  UIRoot::Instance->m_DarkMaskImage->raycastTarget = true;
  auto* dance = game.Windows().OpenWindow<Window_Dance>(WindowName::Window_Dance);
  EXPECT_FALSE(UIRoot::Instance->m_DarkMaskImage->raycastTarget);
  game.Wait(10.0f);
  EXPECT_TRUE(dance->GetNode().ActiveSelf());
  game.Tap(*dance->GetNode().FindChild("Bg"));
  EXPECT_FALSE(dance->GetNode().ActiveSelf());
  // BarOpen needs FindWindow to return a window, so this assertion stops the test before a missing
  // bar is dereferenced below.
  ASSERT_TRUE(BarOpen());
  const auto* bar =
      dynamic_cast<const Window_BackUI*>(game.Windows().FindWindow(WindowName::Window_BackUI));
  EXPECT_TRUE(bar->m_FailedGo->ActiveSelf());
  EXPECT_FALSE(bar->m_SuccessGo->ActiveSelf());
}

}  // namespace
}  // namespace nudge::test
