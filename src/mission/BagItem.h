// One slot of the bag: the icon of the item it holds and the button that selects
// it. Slots are copies of the bag's slot template; once made they are only
// filled, emptied and hidden, never destroyed.
#pragma once

#include "mission/ItemInfo.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Button.h"
#include "platform/scene/Component.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/RectTransform.h"

namespace nudge {

class Window_Bag;

class BagItem final : public eng::Component {
 public:
  // The icon of the selected slot stands out at this scale.
  static constexpr float kSelectedScale = 1.5f;

  const char* ClassName() const override { return "BagItem"; }
  static void Reflect(eng::ClassBuilder<BagItem>& c);

  void Init(Window_Bag* bag);
  // Holds `info`, shown once the flying icon lands: until then the icon is clear
  // and the button does not react.
  void Refresh(ItemRef info);
  // Empty and hidden.
  void Clear();
  void Select();
  void UnSelect();
  void Btn_ItemClick();

  // Shows the icon and lets the button react: the flight has landed.
  void Reveal();
  bool IsEmpty() const { return m_Info == nullptr; }
  const ItemInfo* Info() const { return m_Info.get(); }
  const ItemRef& InfoRef() const { return m_Info; }

  // Template data.
  eng::Handle<eng::Image> m_Icon;
  eng::Handle<eng::Button> m_Button;

  // Set by Init and by the bag.
  eng::Handle<eng::RectTransform> m_IconTrans;
  ItemRef m_Info;
  eng::Handle<Window_Bag> m_Bag;
};

}  // namespace nudge
