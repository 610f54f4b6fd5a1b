// The overlay: the dialogs of the confirm window and their pending actions, the
// pop-up close stack, and the dark mask that blocks the mission.
#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "screens/HintVideoService.h"
#include "ui/PopBase.h"

namespace nudge::test {
namespace {

// Opens dialogs, pop-ups and the mask, answers them with taps, and checks which actions ran. The
// confirm window is one shared object: each Show call replaces its texts and its pending actions,
// and an answer uses them up. The yes and cancel counters record the actions a test passes in, so
// a count that does not move is as telling as one that does. Pop-ups are kept in a stack of their
// own, with m_OtherCloseGo shown only while the stack needs it.
class ShellOverlay : public ::testing::Test {
 protected:
  UIRoot& Overlay() { return game.Overlay(); }
  // Lets the confirm panel finish sliding in, then taps the button.
  void Answer(const eng::Handle<eng::Node>& button) {
    game.Wait(0.3f);
    game.Tap(*button);
  }
  // Yes and Cancel sit in the two-button group. Dialogs with a single button use m_CWOkGo instead,
  // so these two do not fit them.
  eng::Handle<eng::Node> YesButton() { return Overlay().m_CWYNGo->FindChild("Yes"); }
  eng::Handle<eng::Node> CancelButton() { return Overlay().m_CWYNGo->FindChild("Cancel"); }
  ShellGame game;
  int yes = 0;
  int cancel = 0;
};

TEST_F(ShellOverlay, TheRateDialogStoresTheRatingOnYesAndRunsItsActionOnCancel) {
  // The caller supplies the Cancel action only. Yes has a fixed effect: it sets the rated flag,
  // stores it and opens the rating link.
  Overlay().ShowAppraiseConfirm([this] { ++cancel; });
  EXPECT_EQ(Overlay().m_CWTitleText->text, "");
  EXPECT_NE(Overlay().m_CWContent->text.find("rating"), std::string::npos);
  Answer(CancelButton());
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(Overlay().IsConfirmShown());
  EXPECT_FALSE(AppConst::IsApprise);

  Overlay().ShowAppraiseConfirm([this] { ++cancel; });
  Answer(YesButton());
  // Still 1 from the first round, so Yes did not run the Cancel action too.
  EXPECT_EQ(cancel, 1);
  EXPECT_TRUE(AppConst::IsApprise);
  EXPECT_EQ(game.engine.GetStore().GetInt(StoreKeys::IsApprise, 0), 1);
  EXPECT_EQ(game.Urls().Opened().back(), AppConst::LikeUrl);
}

TEST_F(ShellOverlay, TheVideoOfferSaysNoVideoWithoutAdServices) {
  HintVideoService::Instance = nullptr;
  Overlay().ShowADConfirm([this] { ++cancel; });
  EXPECT_EQ(Overlay().m_CWTitleText->text, "Stuck?");
  EXPECT_EQ(Overlay().m_CWYesText->text, "Watch");
  EXPECT_EQ(Overlay().m_CWNoText->text, "Cancel");
  Answer(CancelButton());
  EXPECT_EQ(cancel, 1);

  Overlay().ShowADConfirm([this] { ++cancel; });
  // One tap closes the offer and opens another dialog in the same window. The old dialog has to be
  // put away before the new one is shown, or the closing would hide both.
  Answer(YesButton());
  // The no-video dialog the Yes led to stays shown.
  ASSERT_TRUE(Overlay().IsConfirmShown());
  EXPECT_NE(Overlay().m_CWContent->text.find("No video"), std::string::npos);
  EXPECT_TRUE(Overlay().m_CWOkGo->ActiveSelf());
  EXPECT_EQ(Overlay().m_CWOKText->text, "OK");
  Answer(Overlay().m_CWOkGo);
  EXPECT_FALSE(Overlay().IsConfirmShown());
  // Neither Yes nor the OK that followed counts as a cancel, so the count stays at 1 from the
  // first offer.
  EXPECT_EQ(cancel, 1);
}

TEST_F(ShellOverlay, TheNoVideoDialogRunsItsActionOnce) {
  Overlay().ShowNoAdConfirm([this] { ++yes; });
  EXPECT_EQ(Overlay().m_CWTitleText->text, "");
  Answer(Overlay().m_CWOkGo);
  EXPECT_EQ(yes, 1);
  // Extra frames would reveal an action that was left pending after the tap.
  game.Frames(3);
  EXPECT_EQ(yes, 1);
}

TEST_F(ShellOverlay, AReplacedDialogLosesItsActions) {
  game.Game().StartMission(MissionName::Mission1);
  Overlay().ShowAppraiseConfirm([this] { ++cancel; });
  // Shown over the rating dialog without an answer to it. The Cancel tapped next belongs to the
  // quit question, so the rating's action must not run and the mission stays loaded.
  Overlay().ShowCloseConfirm();
  EXPECT_NE(Overlay().m_CWContent->text.find("Quit"), std::string::npos);
  Answer(CancelButton());
  EXPECT_EQ(cancel, 0);
  EXPECT_FALSE(AppConst::IsApprise);
  EXPECT_NE(game.Mission(), nullptr);
}

TEST_F(ShellOverlay, NewMissionForgetsTheOpenPopupsWithoutClosingThem) {
  game.Game().StartMission(MissionName::Mission1);
  game.Wait(0.1f);
  game.Tap(*game.MissionNode("Lamp"));
  // The lamp's pop-up is the first on the stack and this one the second. Its action is what
  // closing would call, so a count of 0 later shows that the stack was dropped, not unwound.
  Overlay().OpenPop([this] { ++cancel; });
  ASSERT_EQ(Overlay().OpenPopCount(), 2u);
  eng::Handle<MissionBase> old = game.Mission();
  Overlay().NewMission(MissionName::Mission2);
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(Overlay().OpenPopCount(), 0u);
  EXPECT_FALSE(Overlay().m_OtherCloseGo->ActiveSelf());
  EXPECT_FALSE(old);
  EXPECT_EQ(game.Mission()->m_MissionName, MissionName::Mission2);
}

TEST_F(ShellOverlay, APopupRegistersOnceAndClosesThroughItsOverFlag) {
  game.Game().StartMission(MissionName::Mission1);
  auto* pop = game.MissionNode("PopA")->GetComponent<PopBase>();
  pop->Open();
  // The pop-up is already shown, so this must not add a second entry; one close would then leave a
  // stale one behind.
  pop->Open();
  EXPECT_EQ(Overlay().OpenPopCount(), 1u);
  game.MissionNode("PopB")->GetComponent<PopBase>()->SetIsOver(true);  // Not shown: nothing.
  EXPECT_EQ(Overlay().OpenPopCount(), 1u);
  // For a shown pop-up the flag does the whole closing at once: the entry leaves the stack, the
  // node is hidden and the close area goes with the last pop-up.
  pop->SetIsOver(true);
  EXPECT_EQ(Overlay().OpenPopCount(), 0u);
  EXPECT_FALSE(pop->GetNode().ActiveSelf());
  EXPECT_FALSE(Overlay().m_OtherCloseGo->ActiveSelf());

  eng::ScopedLogCapture logs;
  Overlay().ClosePop();
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "ClosePop with no pop-up open"), 1u);
}

TEST_F(ShellOverlay, TheBlockingMaskSwallowsTheMissionButNotHomeOrMenu) {
  game.Game().StartMission(MissionName::Mission2);
  game.Wait(2.0f);
  Overlay().m_DarkMaskImage->raycastTarget = true;
  // The arrows lie under the mask too: a scripted scene cannot be scrolled away.
  game.Tap(*Overlay().m_PanelNextGo);
  // The tap ended at the mask, so the row stays at panel 0 and the tap ring is not started either.
  EXPECT_EQ(game.Mission()->m_PanelIndex, 0);
  EXPECT_FLOAT_EQ(Overlay().m_ClickEffectTrans->localScale.x, 0.0f);

  game.Tap(*Overlay().m_HomeBtnGo->FindChild("MenuBtn"));
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Menu));
  game.Windows().CloseWindow(WindowName::Window_Menu);
  game.Tap(*Overlay().m_HomeBtnGo);
  EXPECT_TRUE(Overlay().IsConfirmShown());

  Overlay().m_DarkMaskImage->raycastTarget = false;
  Answer(CancelButton());
  // The same tap that did nothing before now moves the row from 0 to 1, which shows that the mask
  // alone had held it back.
  game.Tap(*Overlay().m_PanelNextGo);
  EXPECT_EQ(game.Mission()->m_PanelIndex, 1);
}

TEST_F(ShellOverlay, TheTapRingFollowsAPressOnAnEmptySpotOnly) {
  game.Game().StartMission(MissionName::Mission1);
  game.Wait(0.1f);
  eng::RectTransform& ring = *Overlay().m_ClickEffectTrans;
  // The toy takes this tap itself, so the spot is not empty and the ring keeps its hidden scale of
  // 0.
  game.Tap(*game.MissionNode("Toy"));
  EXPECT_FLOAT_EQ(ring.localScale.x, 0.0f);
  const eng::Vec2 wall = game.CentreOf(*game.MissionNode("Room")) + eng::Vec2(0.0f, -200.0f);
  game.TapAt(wall);
  EXPECT_FLOAT_EQ(ring.localScale.x, 1.0f);
  // The ring starts at scale 1 and shrinks while it turns. At 0.25 seconds it is partway, and at
  // 0.55 it is back to 0.
  game.Wait(0.25f);
  EXPECT_LT(ring.localScale.x, 1.0f);
  EXPECT_GT(ring.localScale.x, 0.0f);
  EXPECT_LT(ring.localEulerAngles.z, -100.0f);
  game.Wait(0.3f);
  EXPECT_FLOAT_EQ(ring.localScale.x, 0.0f);
  // Without a mission nobody asks for the ring.
  game.Game().BackToStart();
  game.TapAt(wall);
  EXPECT_FLOAT_EQ(ring.localScale.x, 0.0f);
}

}  // namespace
}  // namespace nudge::test
