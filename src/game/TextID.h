// The text ids the game's code asks for by name. Each value, written in decimal, is the
// entry's "ID" in Texts/LanguageText; mission titles use the mission numbers "0" … "19".
#pragma once

#include <array>
#include <string>

namespace nudge {

enum class TextID {
  Start = 100,
  Levels = 102,
  BuildText = 109,
  MoreGame = 110,
  CloseMissionText = 200,
  Yes = 201,
  Cancel = 202,
  Ok = 203,
  Appraise = 300,
  TrappedTitle = 301,
  Watch = 302,
  NoAd = 305,
  Trapped = 308,
  ConfirmUseTip = 309,
  FreeTip = 310,
  FullTip = 311,
  RewardAdCd = 312,
  WaitText = 313,
  Ready = 314,
  Congratulations = 400,
  OverMission = 401,
};

// Every id above, in value order (the text resource must hold them all).
inline constexpr std::array<TextID, 21> kAllTextIDs = {
    TextID::Start,
    TextID::Levels,
    TextID::BuildText,
    TextID::MoreGame,
    TextID::CloseMissionText,
    TextID::Yes,
    TextID::Cancel,
    TextID::Ok,
    TextID::Appraise,
    TextID::TrappedTitle,
    TextID::Watch,
    TextID::NoAd,
    TextID::Trapped,
    TextID::ConfirmUseTip,
    TextID::FreeTip,
    TextID::FullTip,
    TextID::RewardAdCd,
    TextID::WaitText,
    TextID::Ready,
    TextID::Congratulations,
    TextID::OverMission,
};

// The resource key of an id: its value in decimal (Ok → "203").
inline std::string TextKey(TextID id) { return std::to_string(static_cast<int>(id)); }

}  // namespace nudge
