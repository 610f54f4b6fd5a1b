/*
 * Checks how resource paths are validated and how text and sound assets are found by path without
 * their file extension. The tests read the fixture assets folder and capture the log, so that each
 * refused or missing path is also seen to be reported.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Files.h"
#include "platform/resources/Resources.h"

namespace eng {
namespace {

const std::string kAssets = std::string(NUDGE_FIXTURES_DIR) + "/templates/assets";

TEST(Assets, ResourcePathsStayInsideTheAssetsFolder) {
  // Empty, absolute, "." and ".." segments, doubled or trailing slashes and backslashes are all
  // refused. "Texts/../.." is refused although it starts with a valid folder.
  const std::pair<const char*, bool> cases[] = {
      {"Texts/LanguageText", true}, {"Sounds", true},     {"", false},
      {"/etc/passwd", false},       {"../secret", false}, {"Texts/../..", false},
      {"Texts//x", false},          {"Texts/", false},    {"./Texts", false},
      {"Texts\\x", false},
  };
  for (const auto& [path, ok] : cases) EXPECT_EQ(IsResourcePath(path), ok) << path;
}

TEST(Assets, ReadsTextAssetsByResourcePath) {
  ComponentRegistry registry;
  Resources resources(registry, kAssets);
  EXPECT_EQ(resources.ReadText("Texts/Hello"), "{\"greeting\": \"hello\"}\n");
  EXPECT_EQ(resources.ReadText("Texts/Notes"), "plain notes\n");

  ScopedLogCapture log;
  EXPECT_FALSE(resources.ReadText("Texts/Missing").has_value());
  // This path leads back into the assets folder, yet it is refused for its ".." and logs the same
  // error as a missing file.
  EXPECT_FALSE(resources.ReadText("../assets/Texts/Hello").has_value());
  EXPECT_EQ(log.Count(LogType::Error, "no such text asset"), 2u);
}

TEST(Assets, ListsTheSoundClipsOfAFolder) {
  ComponentRegistry registry;
  Resources resources(registry, kAssets);
  ScopedLogCapture log;
  const std::map<std::string, std::string> clips = resources.AudioClips("Sounds");
  // Keys are file names without the extension, and .ogg and .wav files both count. Two files share
  // the name BGM, and the .ogg one is kept, with a warning.
  const std::map<std::string, std::string> expected = {
      {"BGM", kAssets + "/Sounds/BGM.ogg"},
      {"Click", kAssets + "/Sounds/Click.ogg"},
      {"Music", kAssets + "/Sounds/Music.wav"},
  };
  EXPECT_EQ(clips, expected);
  EXPECT_EQ(log.Count(LogType::Warning, "two sound files are named BGM"), 1u);

  EXPECT_TRUE(resources.AudioClips("Nowhere").empty());
  EXPECT_TRUE(resources.AudioClips("../templates").empty());
  EXPECT_EQ(log.Count(LogType::Error, "no such sound folder"), 2u);
}

}  // namespace
}  // namespace eng
