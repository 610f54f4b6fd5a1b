// The game's named enumerations whose text doubles as a template name and a
// store key: missions and windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nudge {

enum class MissionName {
  Mission1, Mission2, Mission3, Mission4, Mission5, Mission6, Mission7, Mission8, Mission9,
  Mission10, Mission11, Mission12, Mission13, Mission14, Mission15, Mission16, Mission17,
  Mission18, Mission19, Mission20,
};
constexpr int kMissionCount = 20;

enum class WindowName {
  None, Window_Start, Window_Bag, Window_Tips, Window_Chat, Window_Menu, Window_BackUI,
  Window_RectBanner, Window_MissionStart, Window_WakeUp, Window_Dance, Window_Cry,
  Window_GirlSleep,
};
constexpr int kWindowCount = 13;

// "Mission1" … "Mission20".
std::string ToString(MissionName mission);
std::optional<MissionName> ParseMissionName(std::string_view text);
constexpr int Index(MissionName mission) { return static_cast<int>(mission); }
// The mission with index 0 … 19, if there is one.
std::optional<MissionName> MissionFromIndex(int index);

const char* ToString(WindowName window);
std::optional<WindowName> ParseWindowName(std::string_view text);

}  // namespace nudge
