/*
 * Plays the game's music and effects through the engine's audio device, which knows each clip by
 * the text ToString gives. Init has to run first: it publishes the instance, loads the clips and
 * then starts the music. The sound switch is read on each call to Play or PlayEffect, so turning
 * it off does not itself pause a running track; that takes Stop.
 */
#include "game/SoundManager.h"

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace nudge {

const char* ToString(AudioName name) {
  switch (name) {
    case AudioName::BGM:
      return "BGM";
    case AudioName::Button:
      return "Button";
    case AudioName::Failed:
      return "Failed";
    case AudioName::Pickup:
      return "Pickup";
    case AudioName::Success:
      return "Success";
    case AudioName::WakeUp:
      return "WakeUp";
  }
  return "?";
}

SoundManager::~SoundManager() {
  // An old manager destroyed after its successor's Init must not wipe the successor's pointer.
  if (Instance == this) Instance = nullptr;
}

void SoundManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

eng::AudioDevice& SoundManager::Device() const { return GetEngine().Audio(); }

void SoundManager::Init() {
  Instance = this;
  m_Audios.clear();
  if (GameManager::Instance != nullptr) {
    std::string folder = AppConst::SoundPath;
    // The folder is passed without its final slash, "a/b/" as "a/b"; the empty test guards back().
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    m_Audios = GameManager::Instance->Assets().AudioClips(folder);
  }
  for (const auto& [name, path] : m_Audios) Device().LoadClip(name, path);
  // A clip the game plays but the folder lacks would stay silent without a word.
  for (AudioName name : kAllAudioNames) {
    if (m_Audios.count(ToString(name)) == 0) {
      eng::Log::Error(std::string("Sound clip ") + ToString(name) + " is missing from " +
                      AppConst::SoundPath + "; it stays silent");
    }
  }
  Play();
}

void SoundManager::Play() {
  if (!AppConst::IsOpenSound) return;
  Device().PlayMusic(ToString(AudioName::BGM), /*loop=*/true);
}

void SoundManager::Stop() { Device().PauseMusic(); }

void SoundManager::PlayEffect(AudioName name) {
  if (!AppConst::IsOpenSound) return;
  Device().PlayEffect(ToString(name));
}

}  // namespace nudge
