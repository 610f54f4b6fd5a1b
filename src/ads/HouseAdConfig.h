// How the house ad network behaves: when banners load, whether each video network has a
// video and how that video ends. The settings file sets it ("HouseAds"), scripts change
// it with `ads`, and the network reads it at each request, so a change applies to what is
// asked for afterwards.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace nudge {

struct HouseAdConfig {
  // ready: a video plays until it ends (watched) or the player closes it (skipped);
  // none: no video; fail: a video whose showing reports failed at once.
  enum class Video { Ready, None, Fail };

  bool bannersLoad = true;
  float bannerLoadSeconds = 0.5f;
  Video video = Video::Ready;
  bool fallbackReady = true;
  float videoSeconds = 10.0f;

  // The words of the `ads` command and the settings file: video=ready|none|fail,
  // fallback=ready|none, banner=loads|never. False, with `error`, for a word it does not
  // know; earlier words stay applied.
  bool ApplyWord(const std::string& word, std::string& error);
  // The settings file's object: {"video": "fail", "fallback": "none", "banner": "never",
  // "bannerLoadSeconds": 0.5, "videoSeconds": 10}. Members in error are skipped and listed
  // in `problems`; the others apply. False when the value is not an object.
  bool ReadSettings(const nlohmann::json& json, std::vector<std::string>& problems);
};

const char* VideoName(HouseAdConfig::Video video);

}  // namespace nudge
