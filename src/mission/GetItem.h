// A tap-to-pick-up picture: a tap puts the configured item into the mission's bag
// and, in the same moment, fades listed pictures out and in and switches listed
// hit-testable flags. It does not switch itself off: a picture the template does
// not list in m_RayCastFalseImages can be taken again.
#pragma once

#include <vector>

#include "mission/ItemInfo.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Graphic.h"

namespace nudge {

class MissionBase;

class GetItem final : public eng::Component {
 public:
  const char* ClassName() const override { return "GetItem"; }
  static void Reflect(eng::ClassBuilder<GetItem>& c);

  uint32_t HandledPointerEvents() const override {
    return eng::kPointerDown | eng::kPointerUp | eng::kPointerClick;
  }
  void OnPointerClick(eng::PointerEventData& event) override;

  // Template data.
  std::vector<eng::Handle<eng::Image>> m_HideImages;
  std::vector<eng::Handle<eng::Image>> m_RayCastFalseImages;
  std::vector<eng::Handle<eng::Image>> m_ShowImages;
  std::vector<eng::Handle<eng::Image>> m_RayCastTrueImages;
  ItemInfo m_ItemInfo;
  eng::Handle<MissionBase> m_Mission;
};

}  // namespace nudge
