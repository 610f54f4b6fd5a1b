// Stand-in ad services for runs without the ad networks: a rewarded video that
// plays until it is watched, skipped or closed (or ends by itself), banners that
// load a moment after they are first asked for. Scenario scripts steer it with
// `ads …`; the settings belong to the run and survive a restart of the game.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "screens/HintVideoService.h"

namespace nudge {

struct SimulatedAdSettings {
  enum class Video { Ready, None, Fail };
  Video video = Video::Ready;  // Fail: a video whose showing reports failure at once.
  bool fallbackReady = true;
  bool bannersLoad = true;

  // Applies words such as "video=none" and "banner=never"; false with `error`
  // naming the first word it cannot read (nothing is changed then).
  bool Apply(const std::vector<std::string>& words, std::string& error);
};

class SimulatedAds final : public eng::Component, public HintVideoService {
 public:
  static constexpr float kBannerLoadSeconds = 0.5f;
  static constexpr float kVideoSeconds = 30.0f;

  enum class VideoEnd { Watched, Skipped, Closed };

  ~SimulatedAds() override;
  const char* ClassName() const override { return "SimulatedAds"; }

  // Takes the role of the screens' ad service. `settings` outlives this component.
  void Init(const SimulatedAdSettings* settings);

  bool IsRewardAdReady() override;
  void ShowRewardAd(Action finished) override;
  void ShowRectBanner() override;
  void RemoveRectBanner() override;
  void StartTimer() override;
  void StopTimer() override;

  // Ends the video that plays; false when none does.
  bool FinishVideo(VideoEnd end);
  bool VideoPlaying() const { return m_Playing != Player::None; }
  bool BannerShown() const { return m_Banner.Shown(); }
  bool RectBannerShown() const { return m_RectBanner.Shown(); }
  // How often the bottom banner was asked for (each StartTimer).
  int BannerRequests() const { return m_BannerRequests; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Player { None, Network, Fallback };

  // A banner is wanted or not; it appears once it has loaded, which takes
  // kBannerLoadSeconds from the first time it is wanted.
  struct Banner {
    bool wanted = false;
    bool loading = false;
    bool loaded = false;
    double loadsAt = 0.0;
    bool Shown() const { return wanted && loaded; }
  };

  const SimulatedAdSettings& Settings() const;
  void Want(Banner& banner, bool wanted);
  void Tick(Banner& banner, double now) const;
  void PlayFallbackOrSayNone();
  void StartPlaying(Player player);

  const SimulatedAdSettings* m_Settings = nullptr;
  SimulatedAdSettings m_Defaults;
  Banner m_Banner;
  Banner m_RectBanner;
  int m_BannerRequests = 0;
  Player m_Playing = Player::None;
  double m_VideoEndsAt = 0.0;
  Action m_Finished;
};

}  // namespace nudge
