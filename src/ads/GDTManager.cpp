#include "ads/GDTManager.h"

#include "platform/scene/Node.h"

namespace nudge {

GDTManager::~GDTManager() {
  if (Instance == this) Instance = nullptr;
}

void GDTManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GDTManager::Init(eng::Node& sceneRoot, const std::string& appKey) {
  eng::Node* holder = sceneRoot.CreateChild("GDTManager");
  Instance = holder->AddComponent<GDTManager>();
  Instance->InitGDT(appKey);
}

// The network has no presence here; its calls are kept so that the game reads the
// same on every platform.
void GDTManager::InitGDT(const std::string& /*appKey*/) {}
void GDTManager::InitBanner(const std::string& /*placementId*/, float /*width*/, float /*height*/,
                            GDTADPosition /*pos*/, bool /*isNormal*/) {}
bool GDTManager::IsBannerReady(bool /*isNormal*/) const { return false; }
void GDTManager::ShowBanner(bool /*isNormal*/) {}
void GDTManager::HideBanner(bool /*isNormal*/) {}
void GDTManager::InitInter(const std::string& /*placementId*/) {}
bool GDTManager::IsInterReady() const { return false; }
void GDTManager::ShowInter() {}

}  // namespace nudge
