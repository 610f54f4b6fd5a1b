// The player's settings file in the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/AppConst.h"
#include "game/NudgeHost.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace nudge {
namespace {

// Writes a settings file into a temporary folder, has NudgeHost read it, and checks the returned
// language, the AppConst values and the log. AppConst is shared static state, so it is reset
// before and after each test; otherwise one test's overrides would pass for another's built-in
// values.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { AppConst::Reset(); }
  void TearDown() override { AppConst::Reset(); }
  void Write(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before ReadSettings looks for it.
    std::ofstream(folder.Path() / NudgeHost::kSettingsFile) << text;
  }
  eng::TempFolder folder{"nudge-settings"};
  NudgeHost host;
  eng::ScopedLogCapture log;
};

TEST_F(SettingsTest, OverridesWhatItNamesAndGivesItsLanguage) {
  // Read before the file is applied, since the reading changes AppConst in place.
  const std::string builtInAdUrl = AppConst::AdUrl;
  Write(R"({"Language": "de", "LikeUrl": "https://store.test/nudge", "BannerFlashCd": 45,
            "DeveloperMode": true})");
  EXPECT_EQ(host.ReadSettings(folder.Path().string()), "de");
  EXPECT_EQ(AppConst::LikeUrl, "https://store.test/nudge");
  EXPECT_EQ(AppConst::BannerFlashCd, 45);
  EXPECT_TRUE(AppConst::DeveloperMode);
  EXPECT_EQ(AppConst::AdUrl, builtInAdUrl);
}

TEST_F(SettingsTest, WrongTypesAndUnknownMembersAreSkippedWithAWarning) {
  Write(R"({"BannerFlashCd": "soon", "Colour": "blue", "MoreGameUrl": "https://store.test/more"})");
  EXPECT_EQ(host.ReadSettings(folder.Path().string()), "");
  EXPECT_EQ(AppConst::BannerFlashCd, 30);
  // The valid member comes after two bad ones, so this shows that reading carries on past them.
  EXPECT_EQ(AppConst::MoreGameUrl, "https://store.test/more");
  EXPECT_EQ(log.Count(eng::LogType::Warning, "BannerFlashCd"), 1u);
  EXPECT_EQ(log.Count(eng::LogType::Warning, "Colour"), 1u);
}

TEST_F(SettingsTest, ABrokenFileLeavesTheBuiltInSettings) {
  const std::string builtInLikeUrl = AppConst::LikeUrl;
  Write("{ not json");
  EXPECT_EQ(host.ReadSettings(folder.Path().string()), "");
  EXPECT_EQ(AppConst::LikeUrl, builtInLikeUrl);
  EXPECT_EQ(log.Count(eng::LogType::Error, "Settings file"), 1u);
}

TEST_F(SettingsTest, NoFileIsNoSettings) {
  EXPECT_EQ(host.ReadSettings(folder.Path().string()), "");
  // A missing file is a normal case and logs nothing at all, while a broken one leaves an error.
  EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace nudge
