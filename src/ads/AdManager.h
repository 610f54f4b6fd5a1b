// The one component through which the game shows advertisements: the bottom banner and
// its refresh while a mission runs, the centred rectangle banner, rewarded videos with a
// fallback network, the rectangle-banner window on pause, and the start of the remote
// ad switch. It is the service the screens ask for hints and banners.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ads/AdInfo.h"
#include "platform/scene/Component.h"
#include "platform/services/Ads.h"
#include "screens/HintVideoService.h"

namespace nudge {

class AdManager final : public eng::Component, public HintVideoService {
 public:
  static inline AdManager* Instance = nullptr;
  // The name of the banner refresh routine.
  static constexpr const char* kTimerName = "Timer";

  ~AdManager() override;
  const char* ClassName() const override { return "AdManager"; }

  // Sets up the three networks and both banners, and asks the remote switch. Needs the
  // overlay, the HTTP manager and the sound manager to exist.
  void Init();

  // The mission's banner: shown, and refreshed every AppConst::BannerFlashCd seconds.
  void StartTimer() override;
  void StopTimer() override;
  void ShowBanner();
  void RemoveBanner();
  void ShowRectBanner() override;
  void RemoveRectBanner() override;
  void FlashMobBanner();

  bool IsRewardAdReady() override;
  // Plays a rewarded video; `Finished` runs once the player has watched one to its end.
  // When no network can play, the no-video dialog opens instead.
  void ShowRewardAd(Action Finished) override;
  void RequestInit(const AdInfo& info);

  // The switch's address for a device language: AdUrlCN for Chinese in simplified script
  // or without one (mainland use), AdUrl for Traditional Chinese and every other language.
  static const std::string& SwitchUrl(std::string_view languageTag);

  // The networks, for checks and scripts; null members before Init.
  const eng::AdNetworks& Networks() const { return m_Networks; }
  eng::AdNetworks& Networks() { return m_Networks; }

  bool m_IsInit = false;
  eng::BannerSize m_NormalBannerSize;
  eng::BannerSize m_RectBannerSize;
  Action handleFinished;
  Action handleFailed;
  std::unique_ptr<eng::BannerView> m_MobBanner;
  bool m_MobBannerLoaded = false;
  bool m_CanShowNormalBanner = false;
  std::unique_ptr<eng::BannerView> m_MobRectBanner;
  bool m_MobRectbannerLoaded = false;
  bool m_CanShowRectBanner = false;
  eng::AdRequest m_Request;
  int m_MobBannerTimer = 0;
  bool m_CanShowPausePanel = true;

 protected:
  // Hands the networks' queued events to the game.
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool RewardVideoFailed();
  void HandleShowResult(eng::ShowResult result);
  void onFallbackAdFinishedEvent(const std::string& placementId, eng::ShowResult result);
  void OnMobNormalBannerLoaded();
  void OnMobRectBannerLoaded();
  void VideoStarts();
  void VideoEnded();
  void SetAdMask(bool shown) const;

  eng::AdNetworks m_Networks;
  // A fallback video that a failed video started is still playing: the game stays
  // paused until it ends.
  bool m_FallbackPlaying = false;
};

}  // namespace nudge
