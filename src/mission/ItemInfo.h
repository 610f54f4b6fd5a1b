// One bag item: its name (its identity, compared exactly), its small icon, its
// optional big picture for the close-up, and its kind. Templates hold it as a
// record; missions build it in code.
#pragma once

#include <memory>
#include <string>

#include "mission/CSInfo.h"
#include "mission/ItemType.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Sprite.h"

namespace nudge {

struct ItemInfo {
  std::string m_ItemName;
  const eng::Sprite* m_Sprite = nullptr;
  const eng::Sprite* m_BigSprite = nullptr;
  ItemType m_ItemType = ItemType::None;

  ItemInfo() = default;
  ItemInfo(std::string name, ItemType type) : m_ItemName(std::move(name)), m_ItemType(type) {}
  ItemInfo(std::string name, const eng::Sprite* sprite, ItemType type, const eng::Sprite* bigSprite)
      : m_ItemName(std::move(name)), m_Sprite(sprite), m_BigSprite(bigSprite), m_ItemType(type) {}
  // The item a recipe makes.
  explicit ItemInfo(const CSInfo& recipe)
      : ItemInfo(recipe.m_NewName, recipe.m_Sprite, recipe.m_NewItemType, recipe.m_BigSprite) {}

  static void Reflect(eng::RecordBuilder<ItemInfo>& r) {
    r.Field("m_ItemName", &ItemInfo::m_ItemName);
    r.Field("m_Sprite", &ItemInfo::m_Sprite);
    r.Field("m_BigSprite", &ItemInfo::m_BigSprite);
    r.Field("m_ItemType", &ItemInfo::m_ItemType);
  }
};

// The bag keeps the item it is given and never changes it; a slot shares it with
// whoever made it.
using ItemRef = std::shared_ptr<const ItemInfo>;

template <class... Args>
ItemRef MakeItem(Args&&... args) {
  return std::make_shared<const ItemInfo>(std::forward<Args>(args)...);
}

}  // namespace nudge
