/*
 * Turns pointer drags into row movement: each drag step shifts the bag's row, and the end of the
 * drag lets the bag settle it.
 */
#include "mission/BagScroller.h"

#include <cmath>

#include "mission/Window_Bag.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"

namespace nudge {

void BagScroller::Reflect(eng::ClassBuilder<BagScroller>& c) {
  c.Field("m_Bag", &BagScroller::m_Bag);
}

void BagScroller::OnDrag(eng::PointerEventData& event) {
  Window_Bag* bag = m_Bag.Get();
  const eng::Canvas* canvas = eng::Canvas::Find(GetNode());
  if (bag == nullptr || canvas == nullptr) return;
  const float pixels = canvas->PixelsPerLayoutUnit();
  // Written as a negation so that a NaN scale is rejected along with zero and negatives.
  if (!(pixels > 0.0f) || !std::isfinite(event.delta.x)) return;
  bag->ScrollRowBy(event.delta.x / pixels);
}

void BagScroller::OnEndDrag(eng::PointerEventData& /*event*/) {
  if (Window_Bag* bag = m_Bag.Get()) bag->SettleRow();
}

}  // namespace nudge
