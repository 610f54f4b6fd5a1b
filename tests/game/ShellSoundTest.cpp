// Sound: everything it plays obeys the sound switch; effects overlap the music.
#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "game/SoundManager.h"
#include "platform/scene/Button.h"

namespace nudge::test {
namespace {

// Plays effects and music through the sound manager and checks what reached the recorded audio.
// The sound switch is read from the store at start-up, so a test that wants silence has to fill
// the store before it builds the game. TakePlayed hands over the effects recorded so far and
// clears them, which lets a test drop earlier sounds and compare only its own.
eng::Services SoundStoredOff() {
  auto store = std::make_unique<eng::MemoryStore>();
  store->SetInt(StoreKeys::Sound, 0);
  eng::Services services;
  services.store = std::move(store);
  return services;
}

TEST(ShellSound, EffectsOverlapAndLeaveTheMusicPlaying) {
  ShellGame game;
  EXPECT_EQ(game.Audio().MusicClip(), "BGM");
  EXPECT_TRUE(game.Audio().IsMusicPlaying());
  // Drops whatever start-up played, because the list below is compared exactly.
  game.Audio().TakePlayed();
  SoundManager& sound = *SoundManager::Instance;
  sound.PlayButtonEffect();
  sound.PlayButtonEffect();
  sound.PlayGetItem();
  sound.PlaySuccess();
  sound.PlayFailed();
  sound.PlayEffect(AudioName::WakeUp);
  // Both clicks are listed: a repeated effect is played again, not merged with the one still
  // sounding.
  EXPECT_EQ(game.Audio().TakePlayed(), (std::vector<std::string>{"Button", "Button", "Pickup",
                                                                 "Success", "Failed", "WakeUp"}));
  EXPECT_TRUE(game.Audio().IsMusicPlaying());
  sound.Stop();
  EXPECT_FALSE(game.Audio().IsMusicPlaying());
  sound.Play();
  EXPECT_TRUE(game.Audio().IsMusicPlaying());
}

TEST(ShellSound, StoredOffTheGameStartsSilentAndStaysSo) {
  ShellGame game(FixtureMissionScene(), SoundStoredOff());
  EXPECT_FALSE(AppConst::IsOpenSound);
  EXPECT_FALSE(game.Audio().IsMusicPlaying());
  // The mission and the dialog are there so that sounds requested along the way have to pass the
  // switch as well.
  game.Game().StartMission(MissionName::Mission1);
  game.Overlay().ShowCloseConfirm();
  // A video ending while sound is off calls Play: the music stays off.
  SoundManager::Instance->Play();
  SoundManager::Instance->PlayButtonEffect();
  EXPECT_TRUE(game.Audio().TakePlayed().empty());
  EXPECT_FALSE(game.Audio().IsMusicPlaying());
}

TEST(ShellSound, UIPlaySoundGivesItsButtonTheClick) {
  ShellGame game;
  eng::Node* node = game.Overlay().m_TopPanel->GetNode().CreateChild("Sounded");
  auto* button = node->AddComponent<eng::Button>();
  eng::ComponentRegistry& registry = GameData::Get().registry;
  // Created through the registry by its type name, the way templates name their components. The
  // button is already on the node, where the new component has to find it.
  node->AddComponent(registry.Find("UIPlaySound")->Create());
  // The component hooks itself to its button once the game runs a frame, so clicks before this
  // would not be heard.
  game.Frame();
  game.Audio().TakePlayed();
  button->Click();
  button->Click();
  EXPECT_EQ(CountPlayed(game.Audio().TakePlayed(), "Button"), 2u);

  eng::ScopedLogCapture logs;
  // No button on this node: the component reports that with a warning and the game goes on.
  game.Overlay().m_TopPanel->GetNode().CreateChild("Mute")->AddComponent(
      registry.Find("UIPlaySound")->Create());
  game.Frame();
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "has no button"), 1u);
}

}  // namespace
}  // namespace nudge::test
