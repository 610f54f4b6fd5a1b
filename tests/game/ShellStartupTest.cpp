// Start-up, the stored progress, the mission flow's three moves, and the data check.
#include <gtest/gtest.h>

#include <fstream>

#include "ShellHarness.h"
#include "game/CoroutineManager.h"
#include "game/LanguageManager.h"
#include "game/SoundManager.h"
#include "platform/core/Paths.h"
#include "platform/resources/TemplateCheck.h"
#include "platform/services/Recording.h"

namespace nudge::test {
namespace {

// Boots whole games from prepared stores and scenes, then moves them through the mission flow and
// checks what each step leaves open. Start-up reads the store once, so WithStore has to hand over
// a filled one before the game is built. The flow has three entries: StartMission swaps the start
// window for a mission, BackToStart undoes that, and GoNext reports the finished mission and loads
// its successor. The last test loads no game; it runs the data check over the shipped templates,
// the scene and the fixture missions.
eng::Services WithStore(std::unique_ptr<eng::MemoryStore> store) {
  eng::Services services;
  services.store = std::move(store);
  return services;
}

TEST(ShellStartup, AddsTheManagersInOrderAndOpensTheStartWindow) {
  ShellGame game;
  // Everything below reads managers that exist only after a successful boot, so the test stops
  // here if it failed.
  ASSERT_TRUE(game.booted);
  const eng::Node& root = game.Game().GetNode();
  std::vector<std::string> classes;
  for (const auto& c : root.Components()) classes.push_back(c->ClassName());
  // Compared as a complete ordered list: adding, dropping or moving a manager in the start-up has
  // to be matched here.
  EXPECT_EQ(classes, (std::vector<std::string>{"RectTransform", "GameManager", "WindowManager",
                                               "CoroutineManager", "HttpRequestManager",
                                               "LanguageManager", "AdManager", "MissionManager",
                                               "SoundManager"}));
  EXPECT_NE(WindowManager::Instance, nullptr);
  EXPECT_NE(CoroutineManager::Instance, nullptr);
  EXPECT_NE(LanguageManager::Instance, nullptr);
  EXPECT_NE(MissionManager::Instance, nullptr);
  EXPECT_NE(SoundManager::Instance, nullptr);
  EXPECT_EQ(game.Game().m_UIRoot.Get(), UIRoot::Instance);
  // Windows and missions are created under these two overlay panels, so both managers need the
  // overlay before they can open anything.
  EXPECT_EQ(game.Windows().m_Root.Get(), game.Overlay().m_WindowPanel.Get());
  EXPECT_EQ(MissionManager::Instance->m_Root.Get(), game.Overlay().m_MissionPanel.Get());
  ASSERT_NE(game.Game().m_WindowStart.Get(), nullptr);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Start));
  EXPECT_EQ(game.Game().m_WindowStart.Get(), game.Windows().FindWindow(WindowName::Window_Start));
}

TEST(ShellStartup, ReadsTheStoreAndAlwaysUnlocksTheFirstMission) {
  struct Case {
    std::map<std::string, int> stored;
    bool sound, rated;
  };
  // An empty store means sound on and not rated. A stored 5 counts as on, just like 1. The last
  // case stores 0 for Mission1, which start-up must overwrite with 1, or the player would have no
  // mission to begin with.
  const std::vector<Case> cases = {
      {{}, true, false},
      {{{"Sound", 0}, {"IsApprise", 1}}, false, true},
      {{{"Sound", 5}, {"IsApprise", 0}, {"Mission1", 0}}, true, false},
  };
  for (const Case& c : cases) {
    auto store = std::make_unique<eng::MemoryStore>();
    // The keys are written out as plain strings, so renaming one in the game fails here instead of
    // losing players' saved values.
    for (const auto& [key, value] : c.stored) store->SetInt(key, value);
    ShellGame game(FixtureMissionScene(), WithStore(std::move(store)));
    EXPECT_EQ(AppConst::IsOpenSound, c.sound);
    EXPECT_EQ(AppConst::IsApprise, c.rated);
    EXPECT_EQ(game.engine.GetStore().GetInt("Mission1", 0), 1);
    EXPECT_EQ(game.Audio().IsMusicPlaying(), c.sound);
  }
}

TEST(ShellStartup, ASceneWithoutTheGameManagerDoesNotBoot) {
  eng::TempFolder folder("shell-scene");
  const std::string scene = (folder.Path() / "Plain.json").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game reads it.
  std::ofstream(scene) << R"({"name": "Game", "components": [{"type": "Image"}]})";
  eng::ScopedLogCapture logs;
  ShellGame game(scene);
  // Only the flag and the log are looked at from here on, since the managers are not set up after
  // a failed boot.
  EXPECT_FALSE(game.booted);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "has no GameManager"), 1u);
}

TEST(ShellFlow, StartMissionAndBackToStart) {
  ShellGame game;
  game.Game().StartMission(MissionName::Mission1);
  ASSERT_NE(game.Mission(), nullptr);
  EXPECT_EQ(game.Mission()->m_MissionName, MissionName::Mission1);
  EXPECT_EQ(game.Mission()->GetNode().Parent(), &game.Overlay().m_MissionPanel->GetNode());
  EXPECT_EQ(game.Mission()->m_Bag.Get(), game.Windows().FindWindow(WindowName::Window_Bag));
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Bag));
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_MissionStart));
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_Start));
  EXPECT_TRUE(game.Overlay().m_HomeBtnGo->ActiveSelf());

  eng::Handle<MissionBase> mission = game.Mission();
  game.Game().BackToStart();
  // The handle empties itself when its mission is destroyed, so this proves the mission is gone
  // and not merely hidden.
  EXPECT_FALSE(mission);
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Start));
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_Bag));
  EXPECT_FALSE(game.Overlay().m_HomeBtnGo->ActiveSelf());
  // The start window is the same object, brought in front of every window again.
  const eng::Node& start = game.Windows().FindWindow(WindowName::Window_Start)->GetNode();
  EXPECT_EQ(start.SiblingIndex(), static_cast<int>(start.Parent()->ChildCount()) - 1);
}

TEST(ShellFlow, AMissingMissionIsLoggedAndTheFlowGoesOn) {
  ShellGame game;
  eng::ScopedLogCapture logs;
  // The fixture set has no template for this mission, so loading fails while the rest of the flow
  // still runs: the intro window opens and the start window closes.
  game.Game().StartMission(MissionName::Mission7);
  EXPECT_EQ(logs.Count(eng::LogType::Error, "Prefabs/Missions/下不存在关卡预制体Mission7"), 1u);
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_MissionStart));
  EXPECT_FALSE(game.WindowOpen(WindowName::Window_Start));
  // Going home without a mission loaded is no fault.
  game.Game().BackToStart();
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Start));
  // BackToStart has to check for a loaded mission before it closes one; otherwise this harmless
  // path would log a warning.
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "CloseMissionNow"), 0u);
}

TEST(ShellFlow, GoNextSendsTheFinishedMissionAndOpensTheNextWithAFadeFromBlack) {
  ShellGame game;
  game.Game().StartMission(MissionName::Mission1);
  game.Wait(3);
  game.Game().GoNext();
  ASSERT_FALSE(game.Analytics().Events().empty());
  const auto& event = game.Analytics().Events().back();
  EXPECT_EQ(event.name, "mission_finished");
  // The index is that of the mission just finished, 1, and not of the one being opened, so it must
  // be taken before the switch.
  EXPECT_EQ(event.params, (eng::EventParams{{"mission_index", 1}}));
  ASSERT_NE(game.Mission(), nullptr);
  EXPECT_EQ(game.Mission()->m_MissionName, MissionName::Mission2);
  // No frame has passed since GoNext, yet the old mission has already left the panel. A removal
  // put off to a later frame would make this 2.
  EXPECT_EQ(game.Overlay().m_MissionPanel->GetNode().ChildCount(), 1u);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_MissionStart));
  EXPECT_TRUE(game.Overlay().m_PanelNextGo->ActiveSelf());

  game.Frame();
  // The mask starts almost black after the first frame and is clear again two seconds later. The
  // wide bounds at the halfway point leave the exact curve of the fade open.
  EXPECT_GT(game.Overlay().m_DarkMaskImage->color.a, 0.95f);
  game.Wait(1);
  const float halfway = game.Overlay().m_DarkMaskImage->color.a;
  EXPECT_GT(halfway, 0.05f);
  EXPECT_LT(halfway, 0.95f);
  game.Wait(1);
  EXPECT_FLOAT_EQ(game.Overlay().m_DarkMaskImage->color.a, 0.0f);
}

TEST(ShellFlow, GoNextAfterTheLastMissionShowsTheCongratulation) {
  ShellGame game;
  // Starting directly at the last mission is enough, since GoNext goes by the current mission and
  // not by those played before.
  game.Game().StartMission(MissionName::Mission20);
  game.Game().GoNext();
  const auto& event = game.Analytics().Events().back();
  EXPECT_EQ(event.params, (eng::EventParams{{"mission_index", 20}}));
  // The last mission stays loaded behind the dialog; it is closed only by the tap on the button
  // below.
  EXPECT_EQ(game.Mission()->m_MissionName, MissionName::Mission20);
  UIRoot& overlay = game.Overlay();
  ASSERT_TRUE(overlay.IsConfirmShown());
  EXPECT_EQ(overlay.m_CWTitleText->text, "Congratulations!");
  EXPECT_NE(overlay.m_CWContent->text.find("all 20 levels"), std::string::npos);
  EXPECT_TRUE(overlay.m_CWOkGo->ActiveSelf());
  EXPECT_FALSE(overlay.m_CWYNGo->ActiveSelf());
  EXPECT_EQ(overlay.m_CWOKText->text, "More Games");

  game.Wait(0.3f);
  // One tap does three things: it hides the dialog, opens the link for more games and goes back to
  // the start window.
  game.Tap(*overlay.m_CWOkGo);
  EXPECT_FALSE(overlay.IsConfirmShown());
  ASSERT_EQ(game.Urls().Opened().size(), 1u);
  EXPECT_EQ(game.Urls().Opened().back(), AppConst::MoreGameUrl);
  EXPECT_EQ(game.Mission(), nullptr);
  EXPECT_TRUE(game.WindowOpen(WindowName::Window_Start));
}

TEST(ShellFlow, GoNextWithNoMissionDoesNothing) {
  ShellGame game;
  eng::ScopedLogCapture logs;
  game.Game().GoNext();
  // The check for a mission comes before the report, so no event is sent for a mission that was
  // not there.
  EXPECT_TRUE(game.Analytics().Events().empty());
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "GoNext"), 1u);
}

TEST(ShellAssets, EveryTemplateTheSceneAndTheFixtureMissionsPassTheCheck) {
  eng::Resources& resources = *GameData::Get().resources;
  const eng::TemplateCheckReport prefabs = eng::CheckTemplates(resources);
  // Each error becomes its own failure and the loop goes on, so one run lists every broken
  // template.
  for (const eng::AssetError& error : prefabs.errors) ADD_FAILURE() << error.Text();
  // A lower bound only, because the folder may hold templates other than windows. The loop below
  // then asks for each window by its name, starting at 1, so the value 0 needs no template.
  EXPECT_GE(prefabs.templates.size(), static_cast<size_t>(kWindowCount));
  for (int i = 1; i < kWindowCount; ++i) {
    const std::string path = AppConst::WindowPath + ToString(static_cast<WindowName>(i));
    EXPECT_NE(resources.LoadTemplate(path), nullptr) << path;
  }
  const eng::TemplateCheckReport scene = eng::CheckTemplates(resources, "Scene");
  for (const eng::AssetError& error : scene.errors) ADD_FAILURE() << error.Text();
  EXPECT_EQ(scene.templates.size(), 1u);

  // The fixtures need their own resource root but share the game's registry, without which their
  // component types would be unknown to the check.
  eng::Resources fixtures(GameData::Get().registry, std::string(NUDGE_FIXTURES_DIR) + "/missions");
  const eng::TemplateCheckReport missions = eng::CheckTemplates(fixtures);
  for (const eng::AssetError& error : missions.errors) ADD_FAILURE() << error.Text();
  // An exact count, so adding or removing a fixture mission has to be matched here. It also
  // catches a wrong folder, which would yield no errors simply because nothing was checked.
  EXPECT_EQ(missions.templates.size(), 3u);
}

}  // namespace
}  // namespace nudge::test
