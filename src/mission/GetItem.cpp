/*
 * Handles a tap on an item lying in the scene: the item goes into the mission's bag, then the
 * listed images are hidden, shown or switched for taps.
 */
#include "mission/GetItem.h"

#include "mission/MissionBase.h"
#include "mission/Window_Bag.h"
#include "platform/core/Log.h"
#include "ui/Extension.h"

namespace nudge {

void GetItem::Reflect(eng::ClassBuilder<GetItem>& c) {
  c.Field("m_HideImages", &GetItem::m_HideImages);
  c.Field("m_RayCastFalseImages", &GetItem::m_RayCastFalseImages);
  c.Field("m_ShowImages", &GetItem::m_ShowImages);
  c.Field("m_RayCastTrueImages", &GetItem::m_RayCastTrueImages);
  c.Field("m_ItemInfo", &GetItem::m_ItemInfo);
  c.Field("m_Mission", &GetItem::m_Mission);
}

void GetItem::OnPointerClick(eng::PointerEventData& /*event*/) {
  MissionBase* mission = m_Mission.Get();
  Window_Bag* bag = mission != nullptr ? mission->m_Bag.Get() : nullptr;
  // Leaves before any image changes, so a failed pick-up does not hide the item.
  if (bag == nullptr) {
    eng::Log::Error("Pick-up " + m_ItemInfo.m_ItemName + " has no mission with a bag to go into");
    return;
  }
  bag->GetItem(MakeItem(m_ItemInfo), true);
  for (const auto& image : m_HideImages) {
    if (image) Extension::HideImage(*image);
  }
  for (const auto& image : m_ShowImages) {
    if (image) Extension::ShowImage(*image);
  }
  for (const auto& image : m_RayCastTrueImages) {
    if (image) image->raycastTarget = true;
  }
  // Runs last, so an image in both raycast lists ends up ignoring taps, whatever the earlier loops
  // set.
  for (const auto& image : m_RayCastFalseImages) {
    if (image) image->raycastTarget = false;
  }
}

}  // namespace nudge
