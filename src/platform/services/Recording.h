// Services for headless runs and tests: they keep everything in memory and
// record what the game asked of them, so scenario checks can read it back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace eng {

class MemoryStore : public Store {
 public:
  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override { m_Values[key] = value; }
  bool HasKey(const std::string& key) const override { return m_Values.count(key) != 0; }
  void DeleteKey(const std::string& key) override { m_Values.erase(key); }
  void DeleteAll() override { m_Values.clear(); }
  const std::map<std::string, int>& Values() const { return m_Values; }

 private:
  std::map<std::string, int> m_Values;
};

// Plays nothing; remembers what was played and whether the music runs.
class RecordingAudio : public AudioDevice {
 public:
  bool LoadClip(const std::string& name, const std::string& path) override;
  void PlayMusic(const std::string& clip, bool loop) override;
  void PauseMusic() override { m_MusicPlaying = false; }
  bool IsMusicPlaying() const override { return m_MusicPlaying; }
  void PlayEffect(const std::string& clip) override { m_Played.push_back(clip); }

  // Every clip started (music and effects) in order, since the last TakePlayed.
  std::vector<std::string> TakePlayed();
  const std::string& MusicClip() const { return m_MusicClip; }
  bool HasClip(const std::string& name) const { return m_Clips.count(name) != 0; }

 private:
  std::map<std::string, std::string> m_Clips;
  std::vector<std::string> m_Played;
  std::string m_MusicClip;
  bool m_MusicPlaying = false;
};

// Answers every request with a transport error on the next frame; nothing
// leaves the machine.
class OfflineHttpClient : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options) override;
  void Pump() override;

 private:
  std::vector<std::shared_ptr<HttpRequest>> m_Pending;
};

class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    EventParams params;
  };
  void LogEvent(const std::string& name, const EventParams& params) override {
    m_Events.push_back({name, params});
  }
  const std::vector<Event>& Events() const { return m_Events; }

 private:
  std::vector<Event> m_Events;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { m_Opened.push_back(url); }
  const std::vector<std::string>& Opened() const { return m_Opened; }

 private:
  std::vector<std::string> m_Opened;
};

}  // namespace eng
