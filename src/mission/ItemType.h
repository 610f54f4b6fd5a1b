// What kind of thing a bag item is: it decides what a tap on its slot and on its
// close-up picture does.
#pragma once

#include "platform/resources/ComponentRegistry.h"

namespace nudge {

enum class ItemType {
  None = 0,    // Selects; an open close-up of another item closes.
  Normal = 1,  // Selects; no close-up of its own.
  Tip = 2,     // Selects and shows its big picture; the picture does nothing.
  Combi = 3,   // Selects; with a big picture it is the first half of a combination.
  Split = 4,   // Selects and shows its big picture; tapping it transforms the item.
  BagPop = 5,  // Selects and opens the item's own pop-up panel.
};

inline void Reflect(eng::EnumBuilder<ItemType>& e) {
  e.Value("None", ItemType::None);
  e.Value("Normal", ItemType::Normal);
  e.Value("Tip", ItemType::Tip);
  e.Value("Combi", ItemType::Combi);
  e.Value("Split", ItemType::Split);
  e.Value("BagPop", ItemType::BagPop);
}

const char* ToString(ItemType type);

}  // namespace nudge
