/*
 * Changes the house ad settings from single words or from a JSON object. ReadSettings joins a text
 * member's name and value into a word and passes it to ApplyWord, so scripts and the settings file
 * share one vocabulary; the two durations go through ReadSeconds instead.
 */
#include "ads/HouseAdConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace nudge {

namespace {

// Longer than any real ad; a value past it is a typo, not a wish.
constexpr float kMaxSeconds = 600.0f;

bool ReadSeconds(const nlohmann::json& value, float minimum, float& out) {
  if (!value.is_number()) return false;
  const double seconds = value.get<double>();
  // Tested as a double, before narrowing, and both limits are allowed: 600 passes, 600.5 does not.
  // On failure `out` keeps its value.
  if (!std::isfinite(seconds) || seconds < minimum || seconds > kMaxSeconds) return false;
  out = static_cast<float>(seconds);
  return true;
}

}  // namespace

const char* VideoName(HouseAdConfig::Video video) {
  switch (video) {
    case HouseAdConfig::Video::Ready:
      return "ready";
    case HouseAdConfig::Video::None:
      return "none";
    case HouseAdConfig::Video::Fail:
      return "fail";
  }
  // Reached only by a value outside the enum.
  return "ready";
}

bool HouseAdConfig::ApplyWord(const std::string& word, std::string& error) {
  if (word == "video=ready") {
    video = Video::Ready;
  } else if (word == "video=none") {
    video = Video::None;
  } else if (word == "video=fail") {
    video = Video::Fail;
  } else if (word == "fallback=ready") {
    fallbackReady = true;
  } else if (word == "fallback=none") {
    fallbackReady = false;
  } else if (word == "banner=loads") {
    bannersLoad = true;
  } else if (word == "banner=never") {
    bannersLoad = false;
  } else {
    error = "unknown ad setting '" + word +
            "' (video=ready|none|fail, fallback=ready|none, banner=loads|never)";
    return false;
  }
  return true;
}

bool HouseAdConfig::ReadSettings(const nlohmann::json& json, std::vector<std::string>& problems) {
  if (!json.is_object()) return false;
  static const char* const kWordMembers[] = {"video", "fallback", "banner"};
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (const char* member : kWordMembers) {
      if (key != member) continue;
      known = true;
      std::string error;
      // The type test comes first because get would throw on a number. The pair "video": "fail"
      // becomes the word `video=fail`.
      if (!value.is_string() || !ApplyWord(key + "=" + value.get<std::string>(), error)) {
        problems.push_back("\"" + key + "\" must be one of the words of its setting");
      }
    }
    // A text member ends here even when its value was wrong, so it is not reported a second time
    // as unknown.
    if (known) continue;
    if (key == "bannerLoadSeconds") {
      if (!ReadSeconds(value, 0.0f, bannerLoadSeconds)) {
        problems.push_back("\"bannerLoadSeconds\" must be a number of seconds from 0 to 600");
      }
    } else if (key == "videoSeconds") {
      if (!ReadSeconds(value, 1.0f, videoSeconds)) {
        problems.push_back("\"videoSeconds\" must be a number of seconds from 1 to 600");
      }
    } else {
      problems.push_back("unknown member \"" + key + "\"");
    }
  }
  return true;
}

}  // namespace nudge
