// The screens played through the game: the hint flow's branches that scripts cannot
// reach (the remote switch off), the menu's exchange button, the hint pictures' order,
// shape and clean-up, the developer buttons, and outcomes that arrive with no mission.
#include <gtest/gtest.h>

#include <string>

#include "ShellHarness.h"
#include "game/AppConst.h"
#include "mission/MissionBase.h"
#include "platform/core/Log.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Layout.h"
#include "screens/ExchangeMission.h"
#include "screens/HintVideoService.h"
#include "screens/TipColumn.h"
#include "screens/Window_BackUI.h"
#include "screens/Window_Menu.h"
#include "screens/Window_Start.h"
#include "screens/Window_Tips.h"

namespace nudge::test {
namespace {

std::string ScreensScene() { return std::string(NUDGE_FIXTURES_DIR) + "/screens/Main.json"; }

// Mission15's exchange as the menu sees it.
class ExchangeFixture final : public MissionBase, public ExchangeMission {
 public:
  const char* ClassName() const override { return "ExchangeFixture"; }
  bool ExchangeDone() const override { return done; }
  void Btn_Exchange() override {
    ++exchanges;
    done = true;
  }
  bool done = false;
  int exchanges = 0;
};

class Screens : public ::testing::Test {
 protected:
  Screens() : game(ScreensScene()) {}

  void StartMission(MissionName name) {
    game.Game().StartMission(name);
    game.Wait(1.6f);
  }
  Window_BackUI& Bar(bool success) {
    auto* bar = game.Windows().OpenWindow<Window_BackUI>(WindowName::Window_BackUI);
    bar->Open(success);
    game.Wait(1.1f);
    return *bar;
  }
  Window_Tips* Tips() { return game.Windows().GetWindow<Window_Tips>(WindowName::Window_Tips); }
  eng::Node* Find(WindowBase& window, const std::string& name) {
    return window.GetNode().FindDescendant(name);
  }

  ShellGame game;
};

TEST_F(Screens, WithTheRemoteSwitchOffTheHintSkipsTheRateDialog) {
  StartMission(MissionName::Mission1);
  AppConst::IsShowAd = false;
  Window_BackUI& bar = Bar(false);
  game.Tap(*Find(bar, "Hint"));
  ASSERT_TRUE(game.Overlay().IsConfirmShown());
  EXPECT_EQ(game.Overlay().m_CWTitleText->text, "Stuck?");
}

TEST_F(Screens, EarnedHintsShowInOrderKeepingTheirShapeAndGoWhenClosed) {
  StartMission(MissionName::Mission1);
  AppConst::IsApprise = true;
  game.engine.GetStore().SetInt("Mission1Tip", 1);
  Window_BackUI& bar = Bar(false);
  game.Tap(*Find(bar, "Hint"));
  Window_Tips* tips = Tips();
  ASSERT_NE(tips, nullptr);
  game.Frame();
  const eng::Node& column = tips->m_TipContentTrans->GetNode();
  std::vector<eng::Node*> shown;
  for (size_t i = 0; i < column.ChildCount(); ++i) shown.push_back(column.Child(i));
  ASSERT_EQ(shown.size(), 3u);
  const char* order[] = {"tip_one", "tip_two", "tip_three"};
  float top = 0.0f;
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto* image = shown[i]->GetComponent<eng::Image>();
    EXPECT_EQ(image->sprite->id, order[i]);
    const eng::Vec2 size = shown[i]->Rect().Size();
    const eng::Vec2 native = image->sprite->nativeSize;
    // Each picture spans the column and keeps its own proportions.
    EXPECT_NEAR(size.x / size.y, native.x / native.y, 0.01f);
    EXPECT_NEAR(size.x, tips->m_TipContentTrans->Rect().Size().x, 0.5f);
    EXPECT_LE(shown[i]->Rect().anchoredPosition.y, -top + 0.5f);  // Stacked downwards.
    top += size.y;
  }
  // Dragged up by its first picture, the column scrolls no further than its end; opened again, it is at the top.
  auto* scroll = column.GetComponent<TipColumn>();
  ASSERT_GT(scroll->MaxScroll(), 0.0f);
  // Two drags from the bottom of the visible column to its top: more than the column holds.
  const eng::Node& view = *column.Parent();
  const eng::Vec2 low = game.CentreOf(view) - eng::Vec2{0.0f, 300.0f};
  for (int drag = 0; drag < 2; ++drag) {
    game.engine.GetInput().QueuePointerDown(low);
    game.Frame();
    for (int i = 1; i <= 10; ++i) {
      game.engine.GetInput().QueuePointerMove(low + eng::Vec2{0.0f, 60.0f * static_cast<float>(i)});
      game.Frame();
    }
    game.engine.GetInput().QueuePointerUp(low + eng::Vec2{0.0f, 600.0f});
    game.Frame();
  }
  EXPECT_NEAR(tips->m_TipContentTrans->anchoredPosition.y, scroll->MaxScroll(), 0.5f);

  int closed = 0;
  tips->Close();
  EXPECT_EQ(tips->TipCount(), 0u);
  game.Windows().OpenWindow<Window_Tips>(WindowName::Window_Tips)->OpenTip([&] { ++closed; });
  EXPECT_EQ(tips->TipCount(), 3u);
  EXPECT_EQ(tips->m_TipContentTrans->anchoredPosition.y, 0.0f);
  tips->Close();
  tips->Close();
  EXPECT_EQ(closed, 1);  // The close action runs once.
}

TEST_F(Screens, TheHintWindowWithNoMissionClosesAndRunsItsAction) {
  int closed = 0;
  auto* tips = game.Windows().OpenWindow<Window_Tips>(WindowName::Window_Tips);
  tips->OpenTip([&] { ++closed; });
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_Tips));
  EXPECT_EQ(tips->TipCount(), 0u);
  EXPECT_EQ(closed, 1);
}

TEST_F(Screens, TheExchangeButtonShowsOnlyInMission15UntilItsExchangeIsDone) {
  StartMission(MissionName::Mission1);
  auto* menu = game.Windows().OpenWindow<Window_Menu>(WindowName::Window_Menu);
  EXPECT_FALSE(menu->m_ExchangeGo->ActiveSelf());
  menu->Close();

  // A Mission15 stand-in in the mission's place.
  eng::Node* node = game.Mission()->GetNode().Parent()->CreateChild("Mission15");
  auto* exchange = node->AddComponent<ExchangeFixture>();
  exchange->m_MissionName = MissionName::Mission15;
  MissionManager::Instance->m_MissionNow = exchange;
  menu->Open();
  ASSERT_TRUE(menu->m_ExchangeGo->ActiveSelf());
  game.Wait(0.3f);
  game.Tap(*menu->m_ExchangeGo);
  EXPECT_EQ(exchange->exchanges, 1);
  EXPECT_FALSE(menu->m_ExchangeGo->ActiveSelf());
  menu->Close();
  menu->Open();
  EXPECT_FALSE(menu->m_ExchangeGo->ActiveSelf());
  // With no mission loaded the button keeps its state.
  exchange->done = false;
  menu->Open();
  MissionManager::Instance->m_MissionNow.Reset();
  menu->Open();
  EXPECT_TRUE(menu->m_ExchangeGo->ActiveSelf());
}

TEST_F(Screens, DeveloperButtonsChangeTheStoreButNotTheList) {
  auto* start = game.Windows().GetWindow<Window_Start>(WindowName::Window_Start);
  // Hidden for players; their handlers refuse outside developer mode.
  EXPECT_FALSE(start->developerButtons->ActiveSelf());
  start->Btn_UnLockMission();
  EXPECT_FALSE(game.engine.GetStore().HasKey("Mission2"));

  AppConst::DeveloperMode = true;
  start->Btn_UnLockMission();
  EXPECT_EQ(game.engine.GetStore().GetInt("Mission20", 0), 1);
  EXPECT_FALSE(start->MissionSelectable(1));  // Until the next start.
  start->Btn_LockMission();
  EXPECT_FALSE(game.engine.GetStore().HasKey("Mission1"));
  EXPECT_TRUE(start->MissionSelectable(0));
  AppConst::DeveloperMode = false;
}

TEST_F(Screens, OutcomesWithNoMissionLoadedChangeNothing) {
  eng::ScopedLogCapture logs;
  auto* start = game.Windows().GetWindow<Window_Start>(WindowName::Window_Start);
  start->UnLockMission();
  EXPECT_FALSE(game.engine.GetStore().HasKey("Mission2"));
  Window_BackUI& bar = Bar(true);
  game.Tap(*Find(bar, "Next"));
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Start));
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_BackUI));
  // Bad indices from a broken template are refused with a word, not followed.
  start->Btn_MissionClick(20);
  start->Btn_MissionClick(-1);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "does not exist"), 2u);
  EXPECT_EQ(game.Mission(), nullptr);
}

}  // namespace
}  // namespace nudge::test
