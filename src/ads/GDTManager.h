// The regional ad network's adapter. That network serves no ads on this platform: every
// readiness query answers false and every show, hide or set-up does nothing. Only Init
// has an effect: it puts the adapter on an object of its own that lives for the run.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace eng {
class Node;
}

namespace nudge {

enum class GDTADSize { Iphone, IPhoneLandScope, IphonePortrait, Ipad };
enum class GDTADPosition { BottonCenter, TopCenter };

class GDTManager final : public eng::Component {
 public:
  static inline GDTManager* Instance = nullptr;

  ~GDTManager() override;
  const char* ClassName() const override { return "GDTManager"; }

  // Creates the object "GDTManager" under `sceneRoot` with the adapter on it, and makes
  // that adapter Instance.
  static void Init(eng::Node& sceneRoot, const std::string& appKey);

  void InitGDT(const std::string& appKey);
  void InitBanner(const std::string& placementId, float width, float height, GDTADPosition pos,
                  bool isNormal);
  bool IsBannerReady(bool isNormal) const;
  void ShowBanner(bool isNormal);
  void HideBanner(bool isNormal);
  void InitInter(const std::string& placementId);
  bool IsInterReady() const;
  void ShowInter();

  bool m_InterInit = false;

 protected:
  void OnDestroy() override;
};

}  // namespace nudge
