// Music and effects through SDL_mixer: channel 0 carries the music, the others
// the effects, so that effects overlap one another and never cut the music.
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 16;
constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;

// SDL tries ALSA even on a machine without a sound card, and ALSA then prints
// screens of errors before failing; such a machine is simply silent.
bool HasNoSoundCard() {
#ifdef __linux__
  struct stat info {};
  return stat("/dev/snd", &info) != 0;
#else
  return false;
#endif
}

bool StartAudioDriver() {
  if (std::getenv("SDL_AUDIODRIVER") != nullptr || !HasNoSoundCard()) {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  // Without a card only a sound server can play; the dummy driver is not sound.
  for (const char* driver : {"pipewire", "pulseaudio"}) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  return false;
}

class SdlAudio final : public AudioDevice {
 public:
  SdlAudio() {
    if (!StartAudioDriver()) {
      Log::Warning("Audio: no audio device; the game runs silent");
      return;
    }
    m_SubsystemStarted = true;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
      Log::Warning(std::string("Audio: no audio device (") + Mix_GetError() +
                   "); the game runs silent");
      return;
    }
    m_Open = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kEffectsGroup);
  }

  ~SdlAudio() override {
    if (m_Open) {
      Mix_HaltChannel(-1);
      for (auto& [name, clip] : m_Clips) {
        if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
      }
      int frequency = 0;
      Uint16 format = 0;
      int channels = 0;
      // Closing the last opening waits for the device to drain a few buffers
      // (tens of milliseconds); at exit the system closes it at no cost.
      if (Mix_QuerySpec(&frequency, &format, &channels) > 1) Mix_CloseAudio();
    }
    if (m_SubsystemStarted && !m_Open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool LoadClip(const std::string& name, const std::string& path) override {
    SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
    if (probe == nullptr) {
      Log::Error("Audio: cannot read clip '" + name + "' from " + path);
      return false;
    }
    SDL_RWclose(probe);
    Clip clip;
    clip.path = path;
    if (m_Open) {
      clip.chunk = Mix_LoadWAV(path.c_str());
      if (clip.chunk == nullptr) {
        Log::Error("Audio: cannot decode clip '" + name + "' from " + path + ": " + Mix_GetError());
        return false;
      }
    }
    auto existing = m_Clips.find(name);
    if (existing != m_Clips.end()) {
      if (m_MusicClip == name) StopMusic();
      if (existing->second.chunk != nullptr) {
        Mix_HaltGroup(kEffectsGroup);
        Mix_FreeChunk(existing->second.chunk);
      }
      existing->second = clip;
    } else {
      m_Clips.emplace(name, clip);
    }
    return true;
  }

  void PlayMusic(const std::string& clip, bool loop) override {
    const Clip* found = Find(clip);
    if (found == nullptr) return;
    if (clip == m_MusicClip && m_MusicPaused) {
      m_MusicPaused = false;
      if (m_Open) Mix_Resume(kMusicChannel);
      return;
    }
    if (clip == m_MusicClip && IsMusicPlaying()) return;
    m_MusicClip = clip;
    m_MusicPaused = false;
    if (m_Open) Mix_PlayChannel(kMusicChannel, found->chunk, loop ? -1 : 0);
  }

  void PauseMusic() override {
    if (m_MusicClip.empty()) return;
    m_MusicPaused = true;
    if (m_Open) Mix_Pause(kMusicChannel);
  }

  bool IsMusicPlaying() const override {
    if (m_MusicClip.empty() || m_MusicPaused) return false;
    // A clip played once ends by itself; silent, the music is as the game set it.
    if (m_Open) return Mix_Playing(kMusicChannel) != 0;
    return true;
  }

  void PlayEffect(const std::string& clip) override {
    const Clip* found = Find(clip);
    if (found == nullptr || !m_Open) return;
    int channel = Mix_GroupAvailable(kEffectsGroup);
    if (channel < 0) channel = Mix_GroupOldest(kEffectsGroup);
    if (channel >= 0) Mix_PlayChannel(channel, found->chunk, 0);
  }

 private:
  struct Clip {
    std::string path;
    Mix_Chunk* chunk = nullptr;
  };

  const Clip* Find(const std::string& name) {
    const auto it = m_Clips.find(name);
    if (it != m_Clips.end()) return &it->second;
    if (m_Unknown.emplace(name, true).second) Log::Error("Audio: no clip named '" + name + "'");
    return nullptr;
  }

  void StopMusic() {
    if (m_Open) Mix_HaltChannel(kMusicChannel);
    m_MusicClip.clear();
    m_MusicPaused = false;
  }

  bool m_SubsystemStarted = false;
  bool m_Open = false;
  std::unordered_map<std::string, Clip> m_Clips;
  std::unordered_map<std::string, bool> m_Unknown;
  std::string m_MusicClip;
  bool m_MusicPaused = false;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudio() { return std::make_unique<SdlAudio>(); }

}  // namespace eng
