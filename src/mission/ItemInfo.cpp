/*
 * Turns an item kind into its enumerator's spelling; a value outside the enum falls through to
 * "None".
 */
#include "mission/ItemInfo.h"

namespace nudge {

const char* ToString(ItemType type) {
  switch (type) {
    case ItemType::None: return "None";
    case ItemType::Normal: return "Normal";
    case ItemType::Tip: return "Tip";
    case ItemType::Combi: return "Combi";
    case ItemType::Split: return "Split";
    case ItemType::BagPop: return "BagPop";
  }
  return "None";
}

}  // namespace nudge
