// How the house network is configured: the settings file's "HouseAds" object and the
// words of the scripts' `ads` command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/HouseAdConfig.h"
#include "game/AppConst.h"
#include "platform/core/Log.h"

namespace nudge::test {
namespace {

namespace fs = std::filesystem;

bool LoadSettingsText(const std::string& text) {
  const fs::path file = fs::path(::testing::TempDir()) / "ads-settings.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LoadSettings reads it.
  std::ofstream(file) << text;
  const bool read = AppConst::LoadSettings(file.string());
  fs::remove(file);
  return read;
}

TEST(AdsSettings, TheSettingsFileSetsTheHouseNetworkMemberByMember) {
  AppConst::Reset();
  // One capture spans the whole test and its counts add up across the three files.
  eng::ScopedLogCapture logs;
  ASSERT_TRUE(LoadSettingsText(R"({"HouseAds": {"video": "fail", "fallback": "none",
      "banner": "never", "bannerLoadSeconds": 2, "videoSeconds": 15}})"));
  const HouseAdConfig& ads = AppConst::HouseAds;
  EXPECT_EQ(ads.video, HouseAdConfig::Video::Fail);
  EXPECT_FALSE(ads.fallbackReady);
  EXPECT_FALSE(ads.bannersLoad);
  EXPECT_EQ(ads.bannerLoadSeconds, 2.0f);
  EXPECT_EQ(ads.videoSeconds, 15.0f);
  EXPECT_EQ(logs.Records().size(), 0u);

  // A member in error is skipped with a warning; the others still apply.
  AppConst::Reset();
  ASSERT_TRUE(LoadSettingsText(R"({"HouseAds": {"video": "sometimes", "videoSeconds": -1,
      "bannerLoadSeconds": 1e9, "colour": "red", "fallback": "none"}})"));
  EXPECT_EQ(AppConst::HouseAds.video, HouseAdConfig::Video::Ready);
  EXPECT_EQ(AppConst::HouseAds.videoSeconds, 10.0f);
  EXPECT_EQ(AppConst::HouseAds.bannerLoadSeconds, 0.5f);
  EXPECT_FALSE(AppConst::HouseAds.fallbackReady);
  // One warning each for the unknown video word, the negative length, the load time of 1e9 and the
  // unknown member colour. The first file logged nothing, so all four come from this one.
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "\"HouseAds\""), 4u);

  // Not an object: skipped whole, like any setting of the wrong type.
  AppConst::Reset();
  ASSERT_TRUE(LoadSettingsText(R"({"HouseAds": "off"})"));
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "\"HouseAds\" has a value of the wrong type"), 1u);
  EXPECT_TRUE(AppConst::HouseAds.bannersLoad);
  // The settings are global to the process, so they are put back for the tests that follow.
  AppConst::Reset();
}

TEST(AdsSettings, ScriptWordsChangeOneBehaviourEach) {
  HouseAdConfig config;
  std::string error;
  ASSERT_TRUE(config.ApplyWord("video=none", error));
  ASSERT_TRUE(config.ApplyWord("banner=never", error));
  EXPECT_EQ(config.video, HouseAdConfig::Video::None);
  EXPECT_FALSE(config.bannersLoad);
  EXPECT_TRUE(config.fallbackReady);
  // A trailing space, a missing value, a word that belongs to another key (fail is for video, not
  // for fallback), an unknown word and an empty string: matching is exact.
  for (const char* bad : {"video=ready ", "video", "fallback=fail", "banner=loaded", ""}) {
    HouseAdConfig before = config;
    EXPECT_FALSE(config.ApplyWord(bad, error)) << bad;
    // The error lists the accepted words whatever the mistake was.
    EXPECT_NE(error.find("video=ready|none|fail"), std::string::npos);
    EXPECT_EQ(config.video, before.video);
  }
}

}  // namespace
}  // namespace nudge::test
