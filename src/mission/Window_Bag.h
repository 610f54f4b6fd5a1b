// The bag: the strip of item slots at the bottom of a mission (four in view at
// once), the close-up view that shows an item's big picture and makes
// combinations and splits, and the flying icon that carries a picked-up item
// from the tapped spot into its slot.
//
// The row shows the newest four items: whenever the number of items changes, it
// slides (0.1 s) so that its left end lies max(0, count - 4) slot spacings left of
// its template place, and Clear puts it back there at once, so every item the bag
// holds is either in view or comes back into view as later items leave.
//
// The window's root carries DrawOrder kLayer: above the mission's pop-ups and the
// close cover, so the bag is usable while a close-up pop-up is open, and below the
// dark mask, so a mission that blocks input blocks the bag too.
#pragma once

#include <string>
#include <vector>

#include "mission/BagItem.h"
#include "mission/CSInfo.h"
#include "mission/ItemInfo.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "ui/WindowBase.h"

namespace nudge {

class MissionBase;
struct BagPopInfo;

class Window_Bag final : public WindowBase {
 public:
  static constexpr int ItemCount = 4;
  static constexpr int kLayer = 22;
  static constexpr float kRowSeconds = 0.1f;
  static constexpr float kFlightSeconds = 0.4f;
  static constexpr float kLandFadeSeconds = 0.1f;

  const char* ClassName() const override { return "Window_Bag"; }
  static void Reflect(eng::ClassBuilder<Window_Bag>& c);

  void Init(WindowManager* manager, WindowName name) override;
  void Close() override;

  // Used by missions, widgets and pop-ups.
  // Puts `Info` into the bag and returns its slot; the flying icon carries it in
  // from the pointer (Floating) and the get-item sound plays. The selection stays.
  BagItem* GetItem(ItemRef Info, bool Floating);
  bool IsSelect(const std::string& name) const;
  // Drops the selection; with isDestroy the selected item also leaves the bag.
  void UseItem(bool isDestroy);
  // The first filled slot, in creation order, holding an item named `name`.
  bool HasItem(const std::string& name, BagItem*& item) const;
  void DeleteItem(const std::string& name);
  // Drops the selection if it is the item named `ItemName`.
  void BagPopClose(const std::string& ItemName);
  void CloseBig();
  void Clear();
  // Moves empty slots behind the filled ones.
  void Sort();

  // Bound in the templates.
  void Btn_BigIconClick();
  void Btn_CloseBig();

  // Called by a slot's tap.
  void SelectItem(BagItem* Item);

  // Queries for tests, scripts and screens.
  // The items in view order (the row's filled slots, left to right).
  std::vector<const BagItem*> FilledSlots() const;
  const BagItem* SelectedItem() const { return m_SelectedItem.Get(); }
  bool IsBigShowing() const;
  int Count() const { return m_ItemCount; }
  float RowTargetX() const { return m_RowTargetX; }

  // Template data.
  eng::Handle<eng::Image> m_BigIcon;
  eng::Handle<eng::Image> m_FloatingImage;
  eng::Handle<eng::RectTransform> m_VerticalTrans;
  eng::Handle<eng::Node> m_BigGo;
  eng::Handle<eng::Node> m_BagItemTemplate;

  // Set by Init.
  eng::Handle<eng::RectTransform> m_FloatingTrans;
  eng::Handle<eng::HorizontalLayout> m_HorizontalLayout;
  int m_ItemSpacing = 0;

  // State.
  std::vector<eng::Handle<BagItem>> m_items;
  int m_ItemCount = 0;
  eng::Handle<BagItem> m_SelectedItem;
  eng::Handle<BagItem> m_lastItemSelect;

 private:
  BagItem* AddItem();
  void RemoveItem(BagItem* item);
  void FloatingImage(BagItem* Item);
  void OpenBig(const ItemInfo& info);
  void OpenBagPop(const ItemInfo& info);
  bool GetBagPopInfo(const ItemInfo& info, const BagPopInfo*& bagPopInfo) const;
  bool GetCSInfo(const CSInfo*& csinfo) const;
  // Slides the row so that the newest four items are in view.
  void PlaceRow();
  // Where the row's left end stands once its slide is over, in world units from now.
  eng::Vec3 RowShiftStillToCome() const;
  void Deselect();

  float m_RowRestX = 0.0f;
  float m_RowTargetX = 0.0f;
};

}  // namespace nudge
