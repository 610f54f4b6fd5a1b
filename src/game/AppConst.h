// The game's configuration and the few run-time flags that several parts read.
//
// Resource folders and intervals are fixed. The ids and addresses are deployment
// settings: their defaults here are placeholders, and a settings file (JSON, one
// member per setting, see the README) overrides any of them.
#pragma once

#include <array>
#include <string>

#include "ads/HouseAdConfig.h"
#include "game/Names.h"

namespace nudge {

struct AppConst {
  // Resource folders.
  static inline const std::string WindowPath = "Prefabs/Windows/";
  static inline const std::string MissionPath = "Prefabs/Missions/";
  static inline const std::string TextsPath = "Texts/";
  static inline const std::string SoundPath = "Sounds/";

  // Seconds between two refreshes of the banners.
  static int BannerFlashCd;
  static bool AdTestMode;

  // Deployment settings (placeholders until a settings file gives the real ones).
  static std::string AdUrlCN;
  static std::string AdUrl;
  static std::string RewardPlaceId;
  static std::string VideoAdId;
  static std::string MobBannerId;
  static std::string MobRectBannerId;
  static std::string GDTAppkey;
  static std::string FallbackAdAppId;
  static std::array<std::string, 2> FallbackAdPlacementIds;
  static std::string LikeUrl;
  static std::string MoreGameUrl;
  // How the game's own ad network behaves (settings member "HouseAds", docs/ads.md).
  static HouseAdConfig HouseAds;

  // Options of this build that are not game data: the language to use instead of
  // the system's, and developer mode (unlock buttons, the console).
  static std::string Language;
  static bool DeveloperMode;

  // Run-time flags.
  static bool IsShowAd;
  static bool IsApprise;
  static bool IsOpenSound;

  // Reads a settings file; members it lacks keep their values. Unknown members and
  // values of the wrong type are logged as warnings and skipped; an unreadable
  // file is logged as an error. Returns false when the file could not be used.
  static bool LoadSettings(const std::string& path);
  // Puts every setting and flag back to its built-in value (a new run, a test).
  static void Reset();
  // Puts only the run-time flags back to their initial values (a new start of the
  // game in the same run keeps the settings).
  static void ResetFlags();
};

// Every key the game keeps in the persistent store; all values are integers and a
// missing key reads as the default the reader gives.
struct StoreKeys {
  // The sound switch: 0 off, anything else on (default 1).
  static inline const std::string Sound = "Sound";
  // 1 once the player went to the store page from the rate prompt (default 0).
  static inline const std::string IsApprise = "IsApprise";
  // "Mission1" … "Mission20": 1 when unlocked (default 0; "Mission1" is written on every start).
  static std::string Unlock(MissionName mission) { return ToString(mission); }
  // "Mission1Tip" …: 1 once the mission's hint was earned (default 0).
  static std::string Tip(MissionName mission) { return ToString(mission) + "Tip"; }
};

}  // namespace nudge
