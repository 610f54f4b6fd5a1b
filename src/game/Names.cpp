/*
 * Converts missions and windows to their text and back. Mission names are computed from the index,
 * window names come from a table in enumerator order, and both parsers try each name in turn for
 * an exact match.
 */
#include "game/Names.h"

#include <array>

namespace nudge {

namespace {
// The order must follow WindowName, since the enumerator's value is the index. A missing text at
// the end would leave a null pointer that ParseWindowName compares against.
constexpr std::array<const char*, kWindowCount> kWindowNames = {
    "None",           "Window_Start",        "Window_Bag",    "Window_Tips",
    "Window_Chat",    "Window_Menu",         "Window_BackUI", "Window_RectBanner",
    "Window_MissionStart", "Window_WakeUp",  "Window_Dance",  "Window_Cry",
    "Window_GirlSleep",
};
}  // namespace

std::string ToString(MissionName mission) { return "Mission" + std::to_string(Index(mission) + 1); }

std::optional<MissionName> MissionFromIndex(int index) {
  if (index < 0 || index >= kMissionCount) return std::nullopt;
  return static_cast<MissionName>(index);
}

// Matching is by whole text and case, so "Mission7" parses while "mission7" and "Mission07" do
// not.
std::optional<MissionName> ParseMissionName(std::string_view text) {
  for (int i = 0; i < kMissionCount; ++i) {
    if (text == ToString(static_cast<MissionName>(i))) return static_cast<MissionName>(i);
  }
  return std::nullopt;
}

const char* ToString(WindowName window) { return kWindowNames[static_cast<size_t>(window)]; }

std::optional<WindowName> ParseWindowName(std::string_view text) {
  // "None" is in the table and parses too, so callers that need a real window must turn it away
  // themselves.
  for (size_t i = 0; i < kWindowNames.size(); ++i) {
    if (text == kWindowNames[i]) return static_cast<WindowName>(i);
  }
  return std::nullopt;
}

}  // namespace nudge
