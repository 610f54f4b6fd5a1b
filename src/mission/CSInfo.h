// A combination or split recipe of a mission: what two items make together, or
// what one item turns into when its close-up picture is tapped.
#pragma once

#include <string>

#include "mission/ItemType.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Sprite.h"

namespace nudge {

struct CSInfo {
  // Combination: one ingredient. Split: the item that is transformed.
  std::string m_OldName;
  // Combination: the other ingredient (either order matches). Unused by a split.
  std::string m_PartName;
  std::string m_NewName;
  ItemType m_NewItemType = ItemType::None;
  const eng::Sprite* m_Sprite = nullptr;
  // Also shown in the close-up at once when the recipe is made.
  const eng::Sprite* m_BigSprite = nullptr;

  static void Reflect(eng::RecordBuilder<CSInfo>& r) {
    r.Field("m_OldName", &CSInfo::m_OldName);
    r.Field("m_PartName", &CSInfo::m_PartName);
    r.Field("m_NewName", &CSInfo::m_NewName);
    r.Field("m_NewItemType", &CSInfo::m_NewItemType);
    r.Field("m_Sprite", &CSInfo::m_Sprite);
    r.Field("m_BigSprite", &CSInfo::m_BigSprite);
  }
};

}  // namespace nudge
