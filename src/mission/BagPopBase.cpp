#include "mission/BagPopBase.h"

#include "mission/MissionBase.h"
#include "mission/Window_Bag.h"
#include "platform/scene/Node.h"
#include "ui/UIRoot.h"

namespace nudge {

void BagPopBase::Reflect(eng::ClassBuilder<BagPopBase>& c) {
  c.Base<PopBase>();
  c.Field("m_IsDelete", &BagPopBase::m_IsDelete);
}

void BagPopBase::Open(MissionBase* mission, const std::string& itemName) {
  m_BagItemName = itemName;
  m_MissionBase = mission;
  GetNode().SetAsLastSibling();
  GetNode().SetActive(true);
  // Re-selecting the item while its panel is open must not stack a second close:
  // it would run the delete twice and leave the cover behind the closed panel.
  if (m_BagCloseOnStack || UIRoot::Instance == nullptr) return;
  m_BagCloseOnStack = true;
  UIRoot::Instance->OpenPop([self = eng::Handle<BagPopBase>(this)] {
    if (BagPopBase* pop = self.Get()) pop->BagClose();
  });
}

void BagPopBase::BagClose() {
  m_BagCloseOnStack = false;
  GetNode().SetActive(false);
  if (m_IsDelete) {
    RemoveFromBag();
    return;
  }
  MissionBase* mission = m_MissionBase.Get();
  if (Window_Bag* bag = mission != nullptr ? mission->m_Bag.Get() : nullptr) {
    bag->BagPopClose(m_BagItemName);
  }
}

void BagPopBase::RemoveFromBag() {
  MissionBase* mission = m_MissionBase.Get();
  if (Window_Bag* bag = mission != nullptr ? mission->m_Bag.Get() : nullptr) {
    bag->DeleteItem(m_BagItemName);
  }
}

}  // namespace nudge
