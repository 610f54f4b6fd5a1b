/*
 * Keeps the program's settings in static members shared by the whole process. Reset fills them
 * from the one Defaults object, and LoadSettings overwrites those named in a JSON file, looking up
 * each key in a table of readers that check the type before they store. Settings missing from the
 * file keep their current value, as LoadSettings does not reset first. The static objects depend
 * on their order in this file: the defaults, then the members, then the initialiser that calls
 * Reset.
 */
#include "game/AppConst.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"

namespace nudge {

namespace {

using Json = nlohmann::json;

// Like the two readers below, leaves out untouched when the type is wrong, so the earlier value
// stays in force.
bool ReadString(const Json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

bool ReadBool(const Json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool ReadInt(const Json& value, int& out) {
  // Accepts 30 but not 30.0 or "30", as the JSON library types a number by how it is written.
  if (!value.is_number_integer()) return false;
  out = value.get<int>();
  return true;
}

// Members in error are skipped one by one, so one typo keeps the rest of the ad settings.
bool ReadHouseAds(const Json& value) {
  std::vector<std::string> problems;
  // False makes LoadSettings warn about the setting as a whole; with true, the collected problems
  // are warned about one at a time.
  if (!AppConst::HouseAds.ReadSettings(value, problems)) return false;
  for (const std::string& problem : problems) {
    eng::Log::Warning("Settings file: \"HouseAds\": " + problem + "; skipped");
  }
  return true;
}

// Built on the first call and shared after that. A new setting needs an entry here, or
// LoadSettings skips its key as unknown, and its built-in value needs a place in both Defaults and
// Reset.
const std::map<std::string, std::function<bool(const Json&)>>& Readers() {
  static const std::map<std::string, std::function<bool(const Json&)>> readers = {
      {"BannerFlashCd", [](const Json& v) { return ReadInt(v, AppConst::BannerFlashCd); }},
      {"AdTestMode", [](const Json& v) { return ReadBool(v, AppConst::AdTestMode); }},
      {"AdUrlCN", [](const Json& v) { return ReadString(v, AppConst::AdUrlCN); }},
      {"AdUrl", [](const Json& v) { return ReadString(v, AppConst::AdUrl); }},
      {"RewardPlaceId", [](const Json& v) { return ReadString(v, AppConst::RewardPlaceId); }},
      {"VideoAdId", [](const Json& v) { return ReadString(v, AppConst::VideoAdId); }},
      {"MobBannerId", [](const Json& v) { return ReadString(v, AppConst::MobBannerId); }},
      {"MobRectBannerId", [](const Json& v) { return ReadString(v, AppConst::MobRectBannerId); }},
      {"GDTAppkey", [](const Json& v) { return ReadString(v, AppConst::GDTAppkey); }},
      {"FallbackAdAppId", [](const Json& v) { return ReadString(v, AppConst::FallbackAdAppId); }},
      {"FallbackAdPlacementIds",
       [](const Json& v) {
         // Both strings are checked before either is stored, so a list such as ["a", 3] or one of
         // three items leaves the old pair whole. Testing the size first also keeps the two
         // lookups in range.
         if (!v.is_array() || v.size() != 2 || !v[0].is_string() || !v[1].is_string()) return false;
         AppConst::FallbackAdPlacementIds = {v[0].get<std::string>(), v[1].get<std::string>()};
         return true;
       }},
      {"LikeUrl", [](const Json& v) { return ReadString(v, AppConst::LikeUrl); }},
      {"MoreGameUrl", [](const Json& v) { return ReadString(v, AppConst::MoreGameUrl); }},
      {"HouseAds", &ReadHouseAds},
      {"Language", [](const Json& v) { return ReadString(v, AppConst::Language); }},
      {"DeveloperMode", [](const Json& v) { return ReadBool(v, AppConst::DeveloperMode); }},
  };
  return readers;
}

}  // namespace

bool AppConst::LoadSettings(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    eng::Log::Error("Settings file " + path + " cannot be read");
    return false;
  }
  // With exceptions off, malformed text gives a discarded value instead of a throw, which the next
  // test turns into a logged error and a false return.
  Json root = Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    eng::Log::Error("Settings file " + path + " is not a JSON object; built-in settings are used");
    return false;
  }
  for (const auto& [key, value] : root.items()) {
    auto it = Readers().find(key);
    if (it == Readers().end()) {
      eng::Log::Warning("Settings file " + path + ": unknown setting \"" + key + "\" skipped");
    } else if (!it->second(value)) {
      eng::Log::Warning("Settings file " + path + ": setting \"" + key +
                        "\" has a value of the wrong type and is skipped");
    }
  }
  // Still true when settings were skipped: false is kept for a file that cannot be read or is not
  // a JSON object.
  return true;
}

namespace {
// The built-in values; a new run and Reset start from these.
struct Defaults {
  int bannerFlashCd = 30;
  bool adTestMode = false;
  std::string adUrlCN = "http://switch-cn.nudge.invalid/littlegame.php?gameid=70";
  std::string adUrl = "http://switch.nudge.invalid/littlegame.php?gameid=70";
  std::string rewardPlaceId = "rewardedVideo";
  std::string videoAdId = "0000000";
  std::string mobBannerId = "banner-unit-placeholder";
  std::string mobRectBannerId = "rect-banner-unit-placeholder";
  std::string gdtAppkey = "regional-app-key-placeholder";
  std::string fallbackAdAppId = "fallback-app-placeholder";
  std::array<std::string, 2> fallbackAdPlacementIds = {"fallback-interstitial", "fallback-rewarded"};
  std::string likeUrl = "https://store.nudge.invalid/apps/nudge";
  std::string moreGameUrl = "https://store.nudge.invalid/developer/nudge-team";
};
// Must stay above the initialiser that calls Reset: objects in one file are constructed in the
// order they are written, and Reset copies these strings.
const Defaults kDefaults;
}  // namespace

// Defined empty here; the initialiser below gives them the built-in values, so those
// live in one place only (Defaults).
int AppConst::BannerFlashCd;
bool AppConst::AdTestMode;
std::string AppConst::AdUrlCN;
std::string AppConst::AdUrl;
std::string AppConst::RewardPlaceId;
std::string AppConst::VideoAdId;
std::string AppConst::MobBannerId;
std::string AppConst::MobRectBannerId;
std::string AppConst::GDTAppkey;
std::string AppConst::FallbackAdAppId;
std::array<std::string, 2> AppConst::FallbackAdPlacementIds;
std::string AppConst::LikeUrl;
std::string AppConst::MoreGameUrl;
HouseAdConfig AppConst::HouseAds;
std::string AppConst::Language;
bool AppConst::DeveloperMode;
bool AppConst::IsShowAd;
bool AppConst::IsApprise;
bool AppConst::IsOpenSound;

void AppConst::Reset() {
  BannerFlashCd = kDefaults.bannerFlashCd;
  AdTestMode = kDefaults.adTestMode;
  AdUrlCN = kDefaults.adUrlCN;
  AdUrl = kDefaults.adUrl;
  RewardPlaceId = kDefaults.rewardPlaceId;
  VideoAdId = kDefaults.videoAdId;
  MobBannerId = kDefaults.mobBannerId;
  MobRectBannerId = kDefaults.mobRectBannerId;
  GDTAppkey = kDefaults.gdtAppkey;
  FallbackAdAppId = kDefaults.fallbackAdAppId;
  FallbackAdPlacementIds = kDefaults.fallbackAdPlacementIds;
  LikeUrl = kDefaults.likeUrl;
  MoreGameUrl = kDefaults.moreGameUrl;
  HouseAds = HouseAdConfig();
  Language.clear();
  DeveloperMode = false;
  ResetFlags();
}

namespace {
// Runs after the definitions above (same file, in order): a run starts from the defaults.
[[maybe_unused]] const bool kStartsFromDefaults = (AppConst::Reset(), true);
}  // namespace

// These three have no reader, so a settings file cannot change them; calling this alone leaves the
// loaded settings as they are.
void AppConst::ResetFlags() {
  IsShowAd = true;
  IsApprise = false;
  IsOpenSound = true;
}

}  // namespace nudge
