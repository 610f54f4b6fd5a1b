// Lets the player drag the bag's row sideways to reach items scrolled out of view:
// the row follows the finger within the span of the items held and settles on a
// whole slot when the finger lifts. It sits on the bag's tray, so a drag that starts
// on a slot scrolls too (and that slot's tap is cancelled).
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace nudge {

class Window_Bag;

class BagScroller final : public eng::Component {
 public:
  const char* ClassName() const override { return "BagScroller"; }
  static void Reflect(eng::ClassBuilder<BagScroller>& c);

  uint32_t HandledPointerEvents() const override {
    return eng::kBeginDrag | eng::kDrag | eng::kEndDrag;
  }
  void OnDrag(eng::PointerEventData& event) override;
  void OnEndDrag(eng::PointerEventData& event) override;

  // Template data.
  eng::Handle<Window_Bag> m_Bag;
};

}  // namespace nudge
