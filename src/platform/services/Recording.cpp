/*
 * Answers the game from memory: the store and audio only touch their own fields, and HTTP requests
 * wait in a list until Pump fails them.
 */
#include "platform/services/Recording.h"

#include <utility>

#include "platform/core/Log.h"

namespace eng {

int MemoryStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = m_Values.find(key);
  return it == m_Values.end() ? defaultValue : it->second;
}

bool RecordingAudio::LoadClip(const std::string& name, const std::string& path) {
  m_Clips[name] = path;
  return true;
}

void RecordingAudio::PlayMusic(const std::string& clip, bool /*loop*/) {
  // Asking for the clip that is already playing records nothing; after PauseMusic the same clip is
  // recorded again, since resuming counts as a start.
  if (m_MusicPlaying && m_MusicClip == clip) return;
  if (m_MusicClip != clip || !m_MusicPlaying) m_Played.push_back(clip);
  m_MusicClip = clip;
  m_MusicPlaying = true;
}

std::vector<std::string> RecordingAudio::TakePlayed() {
  // The swap leaves m_Played empty, so a start is reported by one call only.
  std::vector<std::string> out;
  out.swap(m_Played);
  return out;
}

std::shared_ptr<HttpRequest> OfflineHttpClient::Get(const std::string& url,
                                                    const HttpOptions& /*options*/) {
  auto request = MakeRequest(url);
  m_Pending.push_back(request);
  return request;
}

void OfflineHttpClient::Pump() {
  for (auto& request : m_Pending) {
    Finish(*request, HttpResponse{0, {}, "offline: no network in this run"});
  }
  m_Pending.clear();
}

}  // namespace eng
