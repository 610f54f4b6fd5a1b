// Which bag item opens which pop-up panel; a mission's template lists these.
#pragma once

#include <string>

#include "mission/BagPopBase.h"
#include "platform/resources/ComponentRegistry.h"

namespace nudge {

struct BagPopInfo {
  std::string m_ItemName;
  eng::Handle<BagPopBase> m_BagPop;

  static void Reflect(eng::RecordBuilder<BagPopInfo>& r) {
    r.Field("m_ItemName", &BagPopInfo::m_ItemName);
    r.Field("m_BagPop", &BagPopInfo::m_BagPop);
  }
};

}  // namespace nudge
