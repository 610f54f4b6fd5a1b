// The three ad services the game shows advertisements through: a banner network, a
// rewarded-video network and a fallback rewarded-video network. The game ships its own
// house network behind these interfaces; a platform build can put an SDK adapter there.
//
// Every event and result callback reaches the game on the main thread: inside the call
// that caused it (a show that fails at once) or in a later frame, so callers are ready
// for both. An adapter whose SDK calls back on other threads queues those calls and
// delivers them in Pump, which the game calls once a frame.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Where a banner view sits.
enum class BannerPosition { Bottom, Center };

// A banner's size in layout units. A width of 0 spans the screen; its height is then the
// network's choice for that width (an adaptive banner).
struct BannerSize {
  float width = 0.0f;
  float height = 0.0f;

  bool FullWidth() const { return width <= 0.0f; }
  static BannerSize AdaptiveFullWidth() { return {0.0f, 0.0f}; }
  static BannerSize MediumRectangle() { return {300.0f, 250.0f}; }
};

// What a banner load asks for. The game builds one and reuses it for every load.
struct AdRequest {
  std::vector<std::string> keywords;  // Targeting words; the default request has none.
};

// One banner on the screen. A completed load shows the view and then raises the loaded
// event, after every load (a refresh too): a handler that does not want the banner seen
// hides it there, before the frame is drawn. A load that fails raises nothing and keeps
// what the view showed.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // An ad is on the screen: loaded and not hidden.
  virtual bool IsVisible() const = 0;

  std::function<void()> onAdLoaded;
};

class BannerAdService {
 public:
  virtual ~BannerAdService() = default;
  virtual AdRequest BuildRequest() const { return {}; }
  // A new view, empty until its first load completes.
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                   BannerPosition position) = 0;
  virtual void Pump() {}
};

// How a shown video ended: it could not play, the player left early, or watched it all.
enum class ShowResult { Failed, Skipped, Finished };

const char* ShowResultName(ShowResult result);

class VideoAdService {
 public:
  using ResultCallback = std::function<void(ShowResult)>;

  virtual ~VideoAdService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  // Plays the placement full screen; `onResult` is called once when it ends. Showing a
  // placement that is not ready ends at once with Failed.
  virtual void Show(const std::string& placementId, ResultCallback onResult) = 0;
  virtual void Pump() {}
};

// The fallback network: videos are loaded per placement and report their end through one
// ad-finished event, with the placement and how it ended.
class FallbackVideoService {
 public:
  using FinishedHandler = std::function<void(const std::string& placementId, ShowResult result)>;

  virtual ~FallbackVideoService() = default;
  virtual void SetAdFinishedHandler(FinishedHandler handler) = 0;
  virtual void Initialize(const std::string& appId,
                          const std::array<std::string, 2>& placementIds) = 0;
  virtual void Load(const std::string& placementId) = 0;
  virtual bool IsAdAvailable(const std::string& placementId) const = 0;
  // Plays the placement; the ad-finished event follows once. Playing one that is not
  // available ends at once with Failed.
  virtual void PlayAd(const std::string& placementId) = 0;
  virtual void Pump() {}
};

// The three services the game drives, owned together.
struct AdNetworks {
  std::unique_ptr<BannerAdService> banner;
  std::unique_ptr<VideoAdService> video;
  std::unique_ptr<FallbackVideoService> fallback;

  bool Complete() const { return banner && video && fallback; }
  void Pump() {
    if (banner) banner->Pump();
    if (video) video->Pump();
    if (fallback) fallback->Pump();
  }
};

}  // namespace eng
