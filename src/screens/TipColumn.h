// The hint window's scrolling column: stacks its active children from the top,
// each as wide as the column and as high as its aspect-ratio keeper asks, sizes
// itself to them, and follows a dragging finger up and down within its parent
// (the visible area, which clips it).
#pragma once

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace nudge {

class TipColumn final : public eng::Component {
 public:
  const char* ClassName() const override { return "TipColumn"; }
  static void Reflect(eng::ClassBuilder<TipColumn>& c);

  // How far the content can move up: its height beyond the visible area's.
  float MaxScroll() const;
  float ContentHeight() const { return m_Height; }

  float spacing = 16.0f;

  uint32_t HandledPointerEvents() const override;
  void OnBeginDrag(eng::PointerEventData& event) override;
  void OnDrag(eng::PointerEventData& event) override;

 protected:
  void OnLayout() override;

 private:
  bool LocalY(eng::Vec2 screen, float& y) const;
  void ScrollTo(float y);

  float m_Height = 0.0f;
  float m_LastY = 0.0f;
  bool m_Dragging = false;
};

}  // namespace nudge
