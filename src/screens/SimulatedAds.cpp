/*
 * Imitates rewarded videos and banners with deadlines on the engine clock. ShowRewardAd stores the
 * reward action and chooses a player, StartPlaying sets the end time, and FinishVideo closes the
 * cycle, called by Update at the deadline or by a caller before it. Banners work alike: Want notes
 * the wish and starts a load, which Tick completes from Update. Init has to run before the screens
 * can find this service through Instance.
 */
#include "screens/SimulatedAds.h"

#include <utility>

#include "game/SoundManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "ui/UIRoot.h"

namespace nudge {

namespace {

bool ReadWord(const std::string& word, SimulatedAdSettings& out) {
  const size_t equals = word.find('=');
  if (equals == std::string::npos) return false;
  const std::string key = word.substr(0, equals);
  const std::string value = word.substr(equals + 1);
  if (key == "video") {
    if (value == "ready") out.video = SimulatedAdSettings::Video::Ready;
    else if (value == "none") out.video = SimulatedAdSettings::Video::None;
    else if (value == "fail") out.video = SimulatedAdSettings::Video::Fail;
    else return false;
    return true;
  }
  if (key == "fallback" && (value == "ready" || value == "none")) {
    out.fallbackReady = value == "ready";
    return true;
  }
  if (key == "banner" && (value == "loads" || value == "never")) {
    out.bannersLoad = value == "loads";
    return true;
  }
  return false;
}

}  // namespace

bool SimulatedAdSettings::Apply(const std::vector<std::string>& words, std::string& error) {
  // Words are applied to a copy, so in "video=none banner=x" the bad second word also discards the
  // first.
  SimulatedAdSettings changed = *this;
  for (const std::string& word : words) {
    if (!ReadWord(word, changed)) {
      error = "cannot read '" + word +
              "' (video=ready|none|fail fallback=ready|none banner=loads|never)";
      return false;
    }
  }
  *this = changed;
  return true;
}

SimulatedAds::~SimulatedAds() {
  // Another service may have taken the role since Init, so the pointer is cleared only while it
  // still points here.
  if (Instance == this) Instance = nullptr;
}

void SimulatedAds::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SimulatedAds::Init(const SimulatedAdSettings* settings) {
  m_Settings = settings;
  Instance = this;
}

const SimulatedAdSettings& SimulatedAds::Settings() const {
  // The settings are read through the pointer at each question, so a change made during the run
  // counts from the next one.
  return m_Settings != nullptr ? *m_Settings : m_Defaults;
}

bool SimulatedAds::IsRewardAdReady() {
  // Video::Fail counts as ready, since the failure shows only when the video is asked for; without
  // a fallback, ShowRewardAd then ends in the no-video dialog.
  return Settings().video != SimulatedAdSettings::Video::None || Settings().fallbackReady;
}

void SimulatedAds::ShowRewardAd(Action finished) {
  // One pending reward at a time: a second request replaces the first.
  m_Finished = std::move(finished);
  if (Settings().video == SimulatedAdSettings::Video::Ready) {
    StartPlaying(Player::Network);
    return;
  }
  PlayFallbackOrSayNone();
}

void SimulatedAds::PlayFallbackOrSayNone() {
  if (Settings().fallbackReady) {
    StartPlaying(Player::Fallback);
    return;
  }
  // The pending reward is dropped here so that no later video can pay it out.
  m_Finished = nullptr;
  if (UIRoot::Instance != nullptr) UIRoot::Instance->ShowNoAdConfirm(nullptr);
}

void SimulatedAds::StartPlaying(Player player) {
  m_Playing = player;
  m_VideoEndsAt = GetEngine().GetClock().Time() + kVideoSeconds;
  if (SoundManager::Instance != nullptr) SoundManager::Instance->Stop();
}

bool SimulatedAds::FinishVideo(VideoEnd end) {
  if (m_Playing == Player::None) return false;
  m_Playing = Player::None;
  // The action is moved out and the state cleared before it runs, so it may itself request another
  // video without that request being wiped afterwards.
  Action finished = std::move(m_Finished);
  m_Finished = nullptr;
  if (SoundManager::Instance != nullptr) SoundManager::Instance->Play();
  // Only a video seen to its end earns the reward, on either network: a video
  // closed early is no reason to give the hint away.
  if (end == VideoEnd::Watched && finished) finished();
  return true;
}

void SimulatedAds::Want(Banner& banner, bool wanted) {
  banner.wanted = wanted;
  // A load goes on even if the banner is removed meanwhile, and a loaded banner stays loaded, so
  // wanting it again shows it at once.
  if (!wanted || banner.loaded || banner.loading || !Settings().bannersLoad) return;
  banner.loading = true;
  banner.loadsAt = GetEngine().GetClock().Time() + kBannerLoadSeconds;
}

void SimulatedAds::Tick(Banner& banner, double now) const {
  // A banner first wanted at 2.0 s loads at 2.5 s; the small tolerance accepts a frame that falls
  // short of the deadline only by rounding.
  if (!banner.loading || now + 1e-6 < banner.loadsAt) return;
  banner.loading = false;
  banner.loaded = true;
}

void SimulatedAds::ShowRectBanner() { Want(m_RectBanner, true); }

void SimulatedAds::RemoveRectBanner() { Want(m_RectBanner, false); }

void SimulatedAds::StartTimer() {
  // Counted before Want, so requests for a banner that is already loaded or still loading are
  // included.
  ++m_BannerRequests;
  Want(m_Banner, true);
}

void SimulatedAds::StopTimer() { Want(m_Banner, false); }

void SimulatedAds::Update() {
  const double now = GetEngine().GetClock().Time();
  Tick(m_Banner, now);
  Tick(m_RectBanner, now);
  if (m_Playing != Player::None && now + 1e-6 >= m_VideoEndsAt) FinishVideo(VideoEnd::Watched);
}

}  // namespace nudge
