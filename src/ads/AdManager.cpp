/*
 * Drives banners and rewarded videos over a set of ad networks, and keeps what the game wants to
 * see apart from what has loaded. Init builds the networks, creates the two banners and hooks
 * their events, so it comes before the other calls. A banner is on the screen once a show call has
 * set its wish flag and a load event its loaded flag, in whichever order they come. A rewarded
 * video is tried on the first network, then on the fallback, and then a dialog opens; the last
 * result leads to VideoEnded, which undoes VideoStarts.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/GDTManager.h"
#include "ads/HouseAds.h"
#include "ads/HttpRequestManager.h"
#include "game/AppConst.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "ui/UIRoot.h"
#include "ui/WindowManager.h"

namespace nudge {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "zh-Hant-TW" → {"zh", "hant", "tw"}; a POSIX name stops at its encoding ("zh_TW.UTF-8").
std::vector<std::string> Subtags(std::string_view tag) {
  // Starts with one empty part, so back() is valid at the first character and front() exists even
  // for an empty tag.
  std::vector<std::string> parts(1);
  for (char c : tag) {
    if (c == '.' || c == '@') break;
    if (c == '-' || c == '_') {
      parts.emplace_back();
    } else if (c != ' ') {
      parts.back().push_back(Lower(c));
    }
  }
  return parts;
}

// Chinese written in simplified characters, or Chinese with nothing saying otherwise.
bool IsMainlandChinese(std::string_view tag) {
  const std::vector<std::string> parts = Subtags(tag);
  const std::string& language = parts.front();
  if (language != "zh" && language != "cmn" && language != "yue") return false;
  const auto has = [&parts](const char* subtag) {
    return std::find(parts.begin() + 1, parts.end(), subtag) != parts.end();
  };
  // The script is asked before the region: "zh-Hans-HK" counts as simplified although Hong Kong
  // alone would not, and "zh_TW.UTF-8", which names no script, is decided by its "tw" below.
  if (has("hans")) return true;
  if (has("hant")) return false;
  // Without a script, the regions that write traditional characters say it; Cantonese is
  // written so unless marked otherwise.
  if (language == "yue" || has("tw") || has("hk") || has("mo")) return false;
  return true;
}

}  // namespace

AdManager::~AdManager() { OnDestroy(); }

void AdManager::OnDestroy() {
  // Clears a registration only while it still points here, so a manager that has since taken over
  // keeps its place. The destructor runs this again, which then changes nothing.
  if (Instance == this) Instance = nullptr;
  if (HintVideoService::Instance == this) HintVideoService::Instance = nullptr;
}

const std::string& AdManager::SwitchUrl(std::string_view languageTag) {
  return IsMainlandChinese(languageTag) ? AppConst::AdUrlCN : AppConst::AdUrl;
}

void AdManager::Init() {
  Instance = this;
  HintVideoService::Instance = this;
  m_NormalBannerSize = eng::BannerSize::AdaptiveFullWidth();
  m_RectBannerSize = eng::BannerSize::MediumRectangle();

  UIRoot* overlay = UIRoot::Instance;
  GameManager* game = GameManager::Instance;
  // Without an overlay or loaded assets the networks stay null. Init still goes on, because each
  // use of a network or banner below tests its pointer first.
  if (overlay != nullptr && game != nullptr && game->HasAssets()) {
    eng::Engine* engine = &GetEngine();
    HouseAdSetup setup;
    setup.overlay = &overlay->GetNode();
    setup.sprites = &game->Assets().Sprites();
    setup.config = &AppConst::HouseAds;
    // Captures the engine and not this component, so the store buttons do not depend on the
    // manager's lifetime.
    setup.openStorePage = [engine] { engine->Urls().Open(AppConst::MoreGameUrl); };
    m_Networks = MakeHouseNetworks(setup);
  }
  if (!m_Networks.Complete()) {
    eng::Log::Error("The ad networks could not be set up; the game runs without ads");
  }

  // The callbacks below hold this handle and test it first, so an ad event or HTTP answer that
  // comes after the component has gone does nothing.
  eng::Handle<AdManager> self(this);
  if (m_Networks.video) m_Networks.video->Initialize(AppConst::VideoAdId, AppConst::AdTestMode);
  if (m_Networks.banner) {
    m_Request = m_Networks.banner->BuildRequest();
    m_MobBanner = m_Networks.banner->CreateBanner(AppConst::MobBannerId, m_NormalBannerSize,
                                                  eng::BannerPosition::Bottom);
    m_MobRectBanner = m_Networks.banner->CreateBanner(AppConst::MobRectBannerId, m_RectBannerSize,
                                                      eng::BannerPosition::Center);
  }
  if (m_MobBanner) {
    // Hooked up before LoadAd, so that the first load cannot finish unheard.
    m_MobBanner->onAdLoaded = [self] {
      if (self) self->OnMobNormalBannerLoaded();
    };
    m_MobBanner->LoadAd(m_Request);
  }
  if (m_MobRectBanner) {
    m_MobRectBanner->onAdLoaded = [self] {
      if (self) self->OnMobRectBannerLoaded();
    };
    m_MobRectBanner->LoadAd(m_Request);
  }
  if (m_Networks.fallback) {
    m_Networks.fallback->SetAdFinishedHandler(
        [self](const std::string& placementId, eng::ShowResult result) {
          if (self) self->onFallbackAdFinishedEvent(placementId, result);
        });
    // Initialize comes before Load, because the house fallback network refuses placements it has
    // not been told about. Both placements are loaded: IsRewardAdReady asks about the first,
    // RewardVideoFailed plays the second.
    m_Networks.fallback->Initialize(AppConst::FallbackAdAppId, AppConst::FallbackAdPlacementIds);
    m_Networks.fallback->Load(AppConst::FallbackAdPlacementIds[0]);
    m_Networks.fallback->Load(AppConst::FallbackAdPlacementIds[1]);
  }

  GDTManager::Init(GetScene().Root(), AppConst::GDTAppkey);

  if (HttpRequestManager* http = HttpRequestManager::Instance) {
    http->Request<AdInfo>(
        SwitchUrl(GetEngine().Config().language),
        [self](AdInfo info) {
          if (self) self->RequestInit(info);
        },
        true);
  } else {
    eng::Log::Error("No HTTP manager: the remote ad switch keeps its default");
  }
  m_IsInit = true;
}

void AdManager::Update() { m_Networks.Pump(); }

// The answer arrives some time after Init; until then, or if none comes, IsShowAd keeps the value
// it had.
void AdManager::RequestInit(const AdInfo& info) { AppConst::IsShowAd = info.showInters; }

// ---------------------------------------------------------------------------
// Banners.

void AdManager::StartTimer() {
  // Drops a refresh routine left from an earlier start, or two of them would advance the same
  // counter and refresh twice as fast.
  StopRoutines(kTimerName);
  ShowBanner();
  m_MobBannerTimer = 0;
  StartRoutine(eng::Routine::Every(1.0f,
                                   [this] {
                                     // One tick a second: with BannerFlashCd at 30 the thirtieth
                                     // tick reloads and FlashMobBanner sets the counter back to 0.
                                     // A setting of 0 or less is raised to 1.
                                     ++m_MobBannerTimer;
                                     // A refresh at most once a second, whatever the setting.
                                     if (m_MobBannerTimer >= std::max(1, AppConst::BannerFlashCd)) {
                                       FlashMobBanner();
                                     }
                                   }),
               kTimerName);
}

void AdManager::StopTimer() {
  RemoveBanner();
  StopRoutines(kTimerName);
}

void AdManager::FlashMobBanner() {
  if (m_MobBanner) m_MobBanner->LoadAd(m_Request);
  if (m_MobRectBanner) m_MobRectBanner->LoadAd(m_Request);
  m_MobBannerTimer = 0;
}

void AdManager::ShowBanner() {
  // The wish is recorded before the loaded test, so a banner still loading appears when
  // OnMobNormalBannerLoaded finds the flag set.
  m_CanShowNormalBanner = true;
  if (!m_MobBannerLoaded) return;
  if (m_MobBanner) m_MobBanner->Show();
  SetAdMask(true);
}

void AdManager::RemoveBanner() {
  m_CanShowNormalBanner = false;
  SetAdMask(false);
  if (m_MobBanner) m_MobBanner->Hide();
}

void AdManager::OnMobNormalBannerLoaded() {
  m_MobBannerLoaded = true;
  // A house banner turns itself visible whenever a load ends, so a refresh that finishes after
  // RemoveBanner has to be hidden again here.
  if (!m_CanShowNormalBanner) {
    if (m_MobBanner) m_MobBanner->Hide();
    return;
  }
  SetAdMask(true);
}

void AdManager::ShowRectBanner() {
  m_CanShowRectBanner = true;
  // Before the first load only the wish is kept; the load event then leaves the banner on the
  // screen. The regional network's answer is not used.
  if (m_MobRectbannerLoaded) {
    if (m_MobRectBanner) m_MobRectBanner->Show();
    return;
  }
  if (GDTManager::Instance != nullptr) GDTManager::Instance->IsBannerReady(false);
}

void AdManager::RemoveRectBanner() {
  m_CanShowRectBanner = false;
  if (m_MobRectBanner) m_MobRectBanner->Hide();
  if (GDTManager::Instance != nullptr) GDTManager::Instance->HideBanner(false);
}

void AdManager::OnMobRectBannerLoaded() {
  m_MobRectbannerLoaded = true;
  // As with the bottom banner, a finished load shows the rectangle by itself, so it is taken down
  // unless a window has asked for it.
  if (!m_CanShowRectBanner && m_MobRectBanner) m_MobRectBanner->Hide();
}

void AdManager::SetAdMask(bool shown) const {
  UIRoot* overlay = UIRoot::Instance;
  if (overlay == nullptr) return;
  // The mask is reached through a handle, which gives null once its node has gone.
  if (eng::Node* mask = overlay->m_AdMaskGo.Get()) mask->SetActive(shown);
}

// ---------------------------------------------------------------------------
// Rewarded videos.

bool AdManager::IsRewardAdReady() {
  if (m_Networks.video && m_Networks.video->IsReady(AppConst::RewardPlaceId)) return true;
  return m_Networks.fallback &&
         m_Networks.fallback->IsAdAvailable(AppConst::FallbackAdPlacementIds[0]);
}

void AdManager::ShowRewardAd(Action Finished) {
  // Both callbacks are set before the network is asked: with the house setting video=fail the
  // result comes back inside Show, and handleFailed must already be there to try the fallback.
  handleFinished = std::move(Finished);
  handleFailed = nullptr;
  if (m_Networks.video && m_Networks.video->IsReady(AppConst::RewardPlaceId)) {
    eng::Handle<AdManager> self(this);
    handleFailed = [self] {
      if (self) self->RewardVideoFailed();
    };
    VideoStarts();
    m_Networks.video->Show(AppConst::RewardPlaceId, [self](eng::ShowResult result) {
      if (self) self->HandleShowResult(result);
    });
    return;
  }
  // The first network has nothing to play, so the fallback is tried at once, without waiting for a
  // failure report.
  RewardVideoFailed();
}

bool AdManager::RewardVideoFailed() {
  const std::string& rewarded = AppConst::FallbackAdPlacementIds[1];
  if (m_Networks.fallback && m_Networks.fallback->IsAdAvailable(rewarded)) {
    // Set before PlayAd, since a failure can be reported inside that call and clears the flag. Set
    // afterwards, it would stay true and keep HandleShowResult from resuming the game.
    m_FallbackPlaying = true;
    VideoStarts();
    m_Networks.fallback->PlayAd(rewarded);
    return true;
  }
  if (UIRoot::Instance != nullptr) UIRoot::Instance->ShowNoAdConfirm(nullptr);
  return false;
}

void AdManager::HandleShowResult(eng::ShowResult result) {
  if (result == eng::ShowResult::Failed) {
    // Moved out and cleared before the call, so the callback runs once and may itself ask for
    // another video without having its new callbacks wiped. A skipped video runs neither callback
    // and just resumes the game.
    Action failed = std::move(handleFailed);
    handleFailed = nullptr;
    if (failed) failed();
  } else if (result == eng::ShowResult::Finished) {
    Action finished = std::move(handleFinished);
    handleFinished = nullptr;
    if (finished) finished();
  }
  // The fallback video that a failure started is on the screen: the game resumes
  // when that one ends.
  if (m_FallbackPlaying) return;
  VideoEnded();
}

void AdManager::onFallbackAdFinishedEvent(const std::string& /*placementId*/,
                                          eng::ShowResult result) {
  m_FallbackPlaying = false;
  // Only a view to the end earns the reward; one closed early is a skip.
  Action finished = std::move(handleFinished);
  // The reward callback is dropped whatever the result, so it cannot be paid by a later video.
  handleFinished = nullptr;
  if (result == eng::ShowResult::Finished && finished) finished();
  VideoEnded();
}

// Before the network is asked, so that a result it reports inside the call finds the
// game already paused and can resume it.
void AdManager::VideoStarts() {
  // Keeps OnApplicationPause from opening the rectangle-banner window over a video.
  m_CanShowPausePanel = false;
  if (SoundManager::Instance != nullptr) SoundManager::Instance->Stop();
}

void AdManager::VideoEnded() {
  m_CanShowPausePanel = true;
  if (SoundManager::Instance != nullptr) SoundManager::Instance->Play();
}

// ---------------------------------------------------------------------------
// Pause.

void AdManager::OnApplicationPause(bool paused) {
  // Only going into the pause matters; the return from it is ignored.
  if (!paused || !m_CanShowPausePanel) return;
  // Without a loaded rectangle the window would have no banner to frame, so it stays closed.
  if (!m_MobRectbannerLoaded) {
    if (GDTManager::Instance != nullptr) GDTManager::Instance->IsBannerReady(false);
    return;
  }
  WindowManager* windows = WindowManager::Instance;
  if (windows == nullptr) return;
  // Already on the screen: opening it again would make it forget whether the bottom
  // banner was wanted before it opened.
  const WindowBase* shown = windows->FindWindow(WindowName::Window_RectBanner);
  if (shown != nullptr && shown->GetNode().ActiveInHierarchy()) return;
  windows->OpenWindow(WindowName::Window_RectBanner);
}

}  // namespace nudge
