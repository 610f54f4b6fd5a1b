// The game's music and sound effects: one looping music track and overlapping
// one-shot effects, all silent while the sound switch is off.
#pragma once

#include <map>
#include <string>

#include "game/AudioName.h"
#include "platform/scene/Component.h"

namespace eng {
class AudioDevice;
}

namespace nudge {

class SoundManager final : public eng::Component {
 public:
  static inline SoundManager* Instance = nullptr;

  ~SoundManager() override;
  const char* ClassName() const override { return "SoundManager"; }

  // Sets Instance, loads every clip of the sound folder and starts the music if
  // sound is on.
  void Init();
  // Starts or resumes the music, only while sound is on.
  void Play();
  // Pauses the music, whatever the switch says.
  void Stop();
  void PlayEffect(AudioName name);
  void PlayGetItem() { PlayEffect(AudioName::Pickup); }
  void PlayButtonEffect() { PlayEffect(AudioName::Button); }
  void PlaySuccess() { PlayEffect(AudioName::Success); }
  void PlayFailed() { PlayEffect(AudioName::Failed); }

  // Every loaded clip: name → file.
  std::map<std::string, std::string> m_Audios;

 protected:
  void OnDestroy() override;

 private:
  // The device's music channel and effects channel stand for the two players:
  // an effect never interrupts the music, and pausing the music leaves effects alone.
  eng::AudioDevice& Device() const;
};

}  // namespace nudge
