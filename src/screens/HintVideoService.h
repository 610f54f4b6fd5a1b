// What the screens ask of the ad services: the rewarded video that earns a hint,
// the rectangle banner beside the outcome bar, and the bottom banner's timer that
// starts when the intro card closes. The ad manager implements it, so the
// screens do not depend on the ad networks.
#pragma once

#include <functional>

namespace nudge {

class HintVideoService {
 public:
  using Action = std::function<void()>;

  // The service the screens use, or null (then no video is ever offered and the
  // banner calls do nothing). Set by the service that takes the role.
  static inline HintVideoService* Instance = nullptr;

  virtual ~HintVideoService() = default;

  // Whether offering a video for the hint makes sense now.
  virtual bool IsRewardAdReady() = 0;
  // Plays a rewarded video; calls `finished` once if it was watched. When no
  // video can play after all, the service shows the no-video dialog itself.
  virtual void ShowRewardAd(Action finished) = 0;
  // The centred rectangle banner; safe to call at any time, loaded or not.
  virtual void ShowRectBanner() = 0;
  virtual void RemoveRectBanner() = 0;
  // The bottom banner and its refresh timer while a mission runs.
  virtual void StartTimer() = 0;
  virtual void StopTimer() = 0;
};

}  // namespace nudge
