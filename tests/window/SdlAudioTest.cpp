// The SDL audio device: plays where a device opens, runs silent (one warning)
// where none does, and keeps the music's state the same way in both cases.
// CTest runs these twice: as the machine is, and with SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GoldenImage.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"

namespace eng::test {
namespace {

const char* const kClips[] = {"BGM", "Button", "Failed", "Pickup", "Success", "WakeUp"};

std::string SoundPath(const std::string& name) {
  return std::string(NUDGE_SOURCE_DIR) + "/assets/Sounds/" + name + ".ogg";
}

TEST(SdlAudio, EverySoundLoadsAndPlaysWithAtMostOneWarning) {
  ScopedLogCapture logs;
  std::unique_ptr<AudioDevice> audio = MakeSdlAudio();
  for (const char* clip : kClips) EXPECT_TRUE(audio->LoadClip(clip, SoundPath(clip))) << clip;

  EXPECT_FALSE(audio->IsMusicPlaying());
  audio->PlayMusic("BGM", true);
  EXPECT_TRUE(audio->IsMusicPlaying());
  audio->PauseMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());
  audio->PlayMusic("BGM", true);  // Resumes.
  EXPECT_TRUE(audio->IsMusicPlaying());
  for (int i = 0; i < 40; ++i) audio->PlayEffect(i % 2 == 0 ? "Button" : "Pickup");
  EXPECT_TRUE(audio->IsMusicPlaying());

  EXPECT_EQ(logs.Count(LogType::Error), 0u);
  EXPECT_LE(logs.Count(LogType::Warning), 1u);
  if (logs.Count(LogType::Warning) == 1) {
    EXPECT_EQ(logs.Count(LogType::Warning, "silent"), 1u);
  }
}

TEST(SdlAudio, BadClipsAreLoggedAndIgnored) {
  const std::string garbage = OutputPath("not-a-sound").append(".ogg");
  std::FILE* file = std::fopen(garbage.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("this is not a sound", file);
  std::fclose(file);

  ScopedLogCapture logs;
  std::unique_ptr<AudioDevice> audio = MakeSdlAudio();
  const bool silent = logs.Count(LogType::Warning, "silent") == 1;
  EXPECT_FALSE(audio->LoadClip("Missing", SoundPath("NoSuchSound")));
  // A silent device cannot decode, so it only knows the file is there.
  EXPECT_EQ(audio->LoadClip("Garbage", garbage), silent);
  audio->PlayMusic("Missing", true);
  audio->PlayEffect("Missing");
  audio->PlayEffect("Missing");
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_EQ(logs.Count(LogType::Error, "'Missing'"), 2u);  // The load, then the first play.
}

TEST(SdlAudio, AnotherMusicClipStartsAfresh) {
  std::unique_ptr<AudioDevice> audio = MakeSdlAudio();
  ASSERT_TRUE(audio->LoadClip("BGM", SoundPath("BGM")));
  ASSERT_TRUE(audio->LoadClip("WakeUp", SoundPath("WakeUp")));
  audio->PlayMusic("BGM", true);
  audio->PlayMusic("WakeUp", false);
  EXPECT_TRUE(audio->IsMusicPlaying());
  audio->PauseMusic();
  audio->PlayMusic("BGM", true);  // Another clip starts afresh rather than resuming.
  EXPECT_TRUE(audio->IsMusicPlaying());
}

}  // namespace
}  // namespace eng::test
