// The game's sound clips; an enumerator's text is the clip's file name under Sounds/.
#pragma once

#include <array>

namespace nudge {

enum class AudioName { BGM, Button, Failed, Pickup, Success, WakeUp };

inline constexpr std::array<AudioName, 6> kAllAudioNames = {
    AudioName::BGM,    AudioName::Button,  AudioName::Failed,
    AudioName::Pickup, AudioName::Success, AudioName::WakeUp,
};

const char* ToString(AudioName name);

}  // namespace nudge
