/*
 * Keeps the bag's row of slots, its single selection and the close-up picture. GetItem fills a
 * slot, shifts the row and starts the icon's flight, whose landing reveals the slot; RemoveItem
 * empties a slot but keeps the object for reuse. SelectItem may open the close-up or a pop-up
 * panel, and a tap on the close-up then matches m_lastItemSelect and m_SelectedItem against the
 * loaded mission's recipes and swaps the ingredients for the result. The order on screen is the
 * sibling order under the row, which can differ from the order of m_items.
 */
#include "mission/Window_Bag.h"

#include <algorithm>

#include "game/CoroutineManager.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "mission/BagPopInfo.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Canvas.h"
#include "platform/tween/Tween.h"
#include "ui/UIRoot.h"

namespace nudge {

namespace {

MissionBase* CurrentMission() {
  return MissionManager::Instance != nullptr ? MissionManager::Instance->m_MissionNow.Get() : nullptr;
}

// A null slot or one without an item matches no kind, so callers need not check first.
bool Holds(const BagItem* slot, ItemType type) {
  return slot != nullptr && slot->Info() != nullptr && slot->Info()->m_ItemType == type;
}

}  // namespace

void Window_Bag::Reflect(eng::ClassBuilder<Window_Bag>& c) {
  c.Base<WindowBase>();
  c.Field("m_BigIcon", &Window_Bag::m_BigIcon);
  c.Field("m_FloatingImage", &Window_Bag::m_FloatingImage);
  c.Field("m_VerticalTrans", &Window_Bag::m_VerticalTrans);
  c.Field("m_BigGo", &Window_Bag::m_BigGo);
  c.Field("m_BagItemTemplate", &Window_Bag::m_BagItemTemplate);
  c.Handler("Btn_BigIconClick", &Window_Bag::Btn_BigIconClick);
  c.Handler("Btn_CloseBig", &Window_Bag::Btn_CloseBig);
}

void Window_Bag::Init(WindowManager* manager, WindowName name) {
  WindowBase::Init(manager, name);
  m_FloatingTrans = m_FloatingImage ? &m_FloatingImage->Rect() : nullptr;
  m_HorizontalLayout = m_VerticalTrans ? m_VerticalTrans->GetNode().GetComponent<eng::HorizontalLayout>()
                                       : nullptr;
  if (!m_VerticalTrans || !m_BagItemTemplate || !m_BigGo || !m_BigIcon || !m_FloatingImage) {
    eng::Log::Error("Window_Bag: the template lacks its row, slot template, close-up or flying icon");
  }
  const float slotWidth = m_BagItemTemplate ? m_BagItemTemplate->Rect().Size().x : 0.0f;
  const float spacing = m_HorizontalLayout ? m_HorizontalLayout->spacing : 0.0f;
  // The step from one slot to the next, cut to a whole number: a width of 100 and a spacing of
  // 12.5 give 112.
  m_ItemSpacing = static_cast<int>(slotWidth + spacing);
  // Read before any shift of the row; PlaceRow and Clear both measure from this position.
  m_RowRestX = m_VerticalTrans ? m_VerticalTrans->anchoredPosition.x : 0.0f;
  m_RowTargetX = m_RowRestX;
}

void Window_Bag::Close() {
  Clear();
  WindowBase::Close();
}

// ---------------------------------------------------------------------------
// Putting items in and taking them out.

BagItem* Window_Bag::AddItem() {
  if (!m_BagItemTemplate || !m_VerticalTrans || GameManager::Instance == nullptr ||
      !GameManager::Instance->HasAssets()) {
    eng::Log::Error("Window_Bag cannot make a slot: no slot template or row");
    return nullptr;
  }
  eng::Node* copy =
      GameManager::Instance->Assets().Instantiate(*m_BagItemTemplate, m_VerticalTrans->GetNode());
  BagItem* slot = copy != nullptr ? copy->GetComponent<BagItem>() : nullptr;
  if (slot == nullptr) {
    eng::Log::Error("Window_Bag: the slot template carries no BagItem");
    if (copy != nullptr) copy->Destroy();
    return nullptr;
  }
  slot->Init(this);
  // A slot stays in m_items once made; RemoveItem only empties it, and GetItem fills it again.
  m_items.emplace_back(slot);
  return slot;
}

BagItem* Window_Bag::GetItem(ItemRef Info, bool Floating) {
  if (Info == nullptr) {
    eng::Log::Error("Window_Bag.GetItem was given no item; the bag is unchanged");
    return nullptr;
  }
  BagItem* slot = nullptr;
  // An empty slot whose node is active is the first choice, then any empty slot, and only then a
  // new one.
  for (const auto& s : m_items) {
    if (s && s->IsEmpty() && s->GetNode().ActiveSelf()) {
      slot = s.Get();
      break;
    }
  }
  for (size_t i = 0; slot == nullptr && i < m_items.size(); ++i) {
    if (m_items[i] && m_items[i]->IsEmpty()) slot = m_items[i].Get();
  }
  if (slot == nullptr) slot = AddItem();
  if (slot == nullptr) return nullptr;

  // The order matters: Sort would move the slot behind the others if it were still empty, and
  // PlaceRow reads the new count.
  m_ItemCount += 1;
  slot->Refresh(Info);
  Sort();
  PlaceRow();
  if (!Floating) {
    // Nothing would ever reveal an item that does not fly in.
    slot->Reveal();
    return slot;
  }
  // The flight starts next frame, once the layout has placed the slot.
  auto flight = [bag = eng::Handle<Window_Bag>(this), target = eng::Handle<BagItem>(slot), Info] {
    // The check below compares shared pointers, not names, so a slot refilled meanwhile with a
    // separately made item of the same name does not match.
    BagItem* item = target.Get();
    // The bag may have been emptied in between: nothing flies to an emptied slot.
    if (bag && item != nullptr && item->InfoRef() == Info) bag->FloatingImage(item);
  };
  if (CoroutineManager::Instance != nullptr) {
    CoroutineManager::Instance->DelayStart(1, std::move(flight));
  } else {
    StartRoutine(CoroutineManager::Delay(1, std::move(flight)));
  }
  if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayGetItem();
  return slot;
}

// Flies the item's icon from the pointer to its slot. If the flying icon is missing, the slot is
// revealed at once, because no landing will do it.
void Window_Bag::FloatingImage(BagItem* Item) {
  eng::RectTransform* flying = m_FloatingTrans.Get();
  eng::Image* icon = m_FloatingImage.Get();
  if (flying == nullptr || icon == nullptr) {
    Item->Reveal();
    return;
  }
  // The flight still under way lands at once, revealing its slot; the fade its
  // landing starts would otherwise fade this new flight out on its way.
  eng::tween::CompleteAll(*flying);
  eng::tween::KillAll(*icon);

  eng::Vec3 start;
  const eng::Canvas* canvas = eng::Canvas::Find(GetNode());
  // If the pointer cannot be mapped onto the canvas, the flight starts from wherever the icon now
  // stands.
  if (canvas != nullptr && canvas->ScreenToWorld(GetEngine().GetInput().PointerPosition(), start)) {
    flying->SetWorldPosition(start);
  }
  icon->sprite = Item->Info()->m_Sprite;
  icon->color = eng::Color::White();

  // A row still sliding would leave its slot elsewhere: aim at where it comes to rest.
  const eng::Vec3 destination = Item->Rect().WorldPosition() + RowShiftStillToCome();
  // The landing fades the icon in any case, but reveals the slot only if it still holds the item
  // that took off. Capturing the ItemRef keeps that item alive until then, so the comparison
  // cannot be fooled by a new item at the same address.
  eng::tween::WorldMove(*flying, destination, kFlightSeconds)
      .OnComplete([image = eng::Handle<eng::Image>(icon), target = eng::Handle<BagItem>(Item),
                   info = Item->InfoRef()] {
        if (eng::Image* landed = image.Get()) eng::tween::Fade(*landed, 0.0f, kLandFadeSeconds);
        BagItem* slot = target.Get();
        if (slot != nullptr && slot->InfoRef() == info) slot->Reveal();
      });
}

// Sends the empty slots to the end; the filled ones close up and keep their relative order, so
// key, empty, rope becomes key, rope, empty.
void Window_Bag::Sort() {
  for (const auto& slot : m_items) {
    if (slot && slot->IsEmpty()) slot->GetNode().SetAsLastSibling();
  }
}

// The check for an empty slot keeps m_ItemCount right when the same slot is removed twice. Calling
// Sort and resetting m_SelectedItem are left to the caller, as UseItem and DeleteItem show.
void Window_Bag::RemoveItem(BagItem* item) {
  if (item == nullptr || item->IsEmpty()) return;
  m_ItemCount -= 1;
  item->Clear();
  // An emptied slot is no longer the first half of anything, even once it is reused.
  if (m_lastItemSelect == item) m_lastItemSelect.Reset();
  PlaceRow();
}

// Shifts the row left by one step for each item beyond ItemCount, so that the last ones come into
// view. With two items too many and a step of 110, the target is 220 left of the rest position;
// with none too many it is the rest position itself.
void Window_Bag::PlaceRow() {
  eng::RectTransform* row = m_VerticalTrans.Get();
  if (row == nullptr) return;
  const int hidden = std::max(0, m_ItemCount - ItemCount);
  const float target = m_RowRestX - static_cast<float>(hidden * m_ItemSpacing);
  // m_RowTargetX is where the row is heading, not where it is, so an unchanged target leaves a
  // slide under way undisturbed.
  if (target == m_RowTargetX) return;
  m_RowTargetX = target;
  eng::tween::KillAll(*row);
  eng::tween::AnchorPosX(*row, target, kRowSeconds);
}

// The distance the row has yet to slide, as a world vector. With a target of -220 and the row now
// at -50, dx is -170 in the parent's units; the parent's matrix then applies its scale and
// rotation. At rest the result is zero.
eng::Vec3 Window_Bag::RowShiftStillToCome() const {
  const eng::RectTransform* row = m_VerticalTrans.Get();
  if (row == nullptr || row->GetNode().Parent() == nullptr) return {};
  const float dx = m_RowTargetX - row->anchoredPosition.x;
  return row->GetNode().Parent()->Rect().WorldMatrix().TransformVector({dx, 0.0f, 0.0f});
}

// ---------------------------------------------------------------------------
// Asking and using.

bool Window_Bag::IsSelect(const std::string& name) const {
  const BagItem* selected = m_SelectedItem.Get();
  return selected != nullptr && selected->Info() != nullptr && selected->Info()->m_ItemName == name;
}

// Finds the first match in m_items order; on false, item is null.
bool Window_Bag::HasItem(const std::string& name, BagItem*& item) const {
  item = nullptr;
  for (const auto& slot : m_items) {
    if (slot && slot->Info() != nullptr && slot->Info()->m_ItemName == name) {
      item = slot.Get();
      return true;
    }
  }
  return false;
}

void Window_Bag::Deselect() {
  if (BagItem* selected = m_SelectedItem.Get()) selected->UnSelect();
  m_SelectedItem.Reset();
}

// With isDestroy false the item stays in the bag and only its selection ends.
void Window_Bag::UseItem(bool isDestroy) {
  BagItem* selected = m_SelectedItem.Get();
  if (selected == nullptr) return;
  selected->UnSelect();
  if (isDestroy) {
    RemoveItem(selected);
    Sort();
  }
  m_SelectedItem.Reset();
}

// Removes one slot per call: a second item of the same name stays.
void Window_Bag::DeleteItem(const std::string& name) {
  BagItem* slot = nullptr;
  if (!HasItem(name, slot)) return;
  // Deselected first, so that m_SelectedItem does not go on pointing at an emptied slot.
  if (m_SelectedItem == slot) Deselect();
  RemoveItem(slot);
  Sort();
}

// Leaves the selection alone if another item holds it by now.
void Window_Bag::BagPopClose(const std::string& ItemName) {
  if (IsSelect(ItemName)) Deselect();
}

void Window_Bag::Clear() {
  Deselect();
  CloseBig();
  m_lastItemSelect.Reset();
  // Cleared directly and not through RemoveItem, which would call PlaceRow for each slot; the
  // count and the row are reset once below.
  for (const auto& slot : m_items) {
    if (slot && !slot->IsEmpty()) slot->Clear();
  }
  m_ItemCount = 0;
  // The next mission starts with its first items in view, in the order they come.
  for (const auto& slot : m_items) {
    // GetItem searches m_items from the front, so the siblings are put back into that same order.
    if (slot) slot->GetNode().SetAsLastSibling();
  }
  if (eng::RectTransform* row = m_VerticalTrans.Get()) {
    eng::tween::KillAll(*row);
    row->anchoredPosition.x = m_RowRestX;
  }
  m_RowTargetX = m_RowRestX;
  // Killed and not completed, because a landing would start a new fade on the icon that is hidden
  // just below.
  if (m_FloatingTrans) eng::tween::KillAll(*m_FloatingTrans);
  if (eng::Image* icon = m_FloatingImage.Get()) {
    eng::tween::KillAll(*icon);
    icon->color.a = 0.0f;
  }
}

// ---------------------------------------------------------------------------
// Selecting, the close-up and its recipes.

bool Window_Bag::IsBigShowing() const { return m_BigGo && m_BigGo->ActiveSelf(); }

// Handles three cases: nothing selected yet, a second tap on the selected slot, which deselects
// it, and a change from one item to another. Opening a close-up or panel depends on the item's
// kind.
void Window_Bag::SelectItem(BagItem* Item) {
  if (Item == nullptr || Item->IsEmpty()) return;
  const ItemRef info = Item->InfoRef();
  BagItem* selected = m_SelectedItem.Get();
  if (selected == nullptr) {
    switch (info->m_ItemType) {
      case ItemType::BagPop: OpenBagPop(*info); break;
      case ItemType::Tip: OpenBig(*info); break;
      case ItemType::Combi:
      case ItemType::Split:
        if (info->m_BigSprite != nullptr) {
          OpenBig(*info);
          // Recorded after OpenBig, which resets m_lastItemSelect; in the other order the first
          // half would be lost.
          m_lastItemSelect = Item;
        }
        break;
      case ItemType::None:
      case ItemType::Normal: break;
    }
    m_SelectedItem = Item;
    Item->Select();
    return;
  }

  selected->UnSelect();
  if (selected == Item) {
    if (IsBigShowing()) {
      CloseBig();
    } else if (Holds(selected, ItemType::BagPop)) {
      // Only the item's own panel closes, and only if it is open: with no panel
      // there is nothing of this item's to close.
      const BagPopInfo* entry = nullptr;
      if (UIRoot::Instance != nullptr && GetBagPopInfo(*info, entry) && entry->m_BagPop &&
          entry->m_BagPop->GetNode().ActiveInHierarchy()) {
        UIRoot::Instance->ClosePop();
      }
    }
    m_SelectedItem.Reset();
    return;
  }

  switch (info->m_ItemType) {
    // Here a Split leaves m_lastItemSelect empty after OpenBig; Btn_BigIconClick fills in the
    // selected slot when the picture is tapped.
    case ItemType::Tip:
    case ItemType::Split: OpenBig(*info); break;
    case ItemType::Combi:
      // Without a big picture it is the second half: the close-up keeps the first.
      if (info->m_BigSprite != nullptr) {
        OpenBig(*info);
        m_lastItemSelect = Item;
      }
      break;
    case ItemType::BagPop: OpenBagPop(*info); break;
    case ItemType::None:
    case ItemType::Normal:
      if (IsBigShowing()) CloseBig();
      break;
  }
  // Recorded after the switch, because CloseBig resets m_SelectedItem.
  m_SelectedItem = Item;
  Item->Select();
}

void Window_Bag::OpenBig(const ItemInfo& info) {
  if (UIRoot::Instance != nullptr) UIRoot::Instance->CloseAllPop();
  eng::Image* picture = m_BigIcon.Get();
  if (picture == nullptr || !m_BigGo) return;
  picture->color = eng::Color::White();
  m_lastItemSelect.Reset();
  picture->sprite = info.m_BigSprite;
  // The native size is that of the sprite, so the sprite has to be set first.
  picture->SetNativeSize();
  m_BigGo->SetActive(true);
}

void Window_Bag::CloseBig() {
  // Without this return, a call with no close-up open would still drop the selection.
  if (!IsBigShowing()) return;
  Deselect();
  m_lastItemSelect.Reset();
  if (eng::Image* picture = m_BigIcon.Get()) picture->sprite = nullptr;
  m_BigGo->SetActive(false);
}

void Window_Bag::Btn_CloseBig() {
  if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayButtonEffect();
  CloseBig();
}

void Window_Bag::OpenBagPop(const ItemInfo& info) {
  const BagPopInfo* entry = nullptr;
  // GetBagPopInfo has already logged a missing entry; below, only a missing panel is reported.
  if (!GetBagPopInfo(info, entry)) return;
  if (BagPopBase* panel = entry->m_BagPop.Get()) {
    panel->Open(CurrentMission(), info.m_ItemName);
  } else {
    eng::Log::Error("The pop-up panel of bag item " + info.m_ItemName + " is missing");
  }
}

// On success bagPopInfo points into the mission's own list, so it must not be kept beyond the
// mission's life.
bool Window_Bag::GetBagPopInfo(const ItemInfo& info, const BagPopInfo*& bagPopInfo) const {
  bagPopInfo = nullptr;
  if (const MissionBase* mission = CurrentMission()) {
    for (const BagPopInfo& entry : mission->m_BagPopInfos) {
      if (entry.m_ItemName == info.m_ItemName) {
        bagPopInfo = &entry;
        return true;
      }
    }
  }
  eng::Log::Warning("不存在任务扩展预制体：" + info.m_ItemName);
  return false;
}

// Finds the recipe for the close-up's current state; the kind of the selected item decides which
// list is searched. Both lists need a first half in m_lastItemSelect, though a split compares only
// the selected item's name. The result points into the mission's list.
bool Window_Bag::GetCSInfo(const CSInfo*& csinfo) const {
  csinfo = nullptr;
  const BagItem* selected = m_SelectedItem.Get();
  const BagItem* first = m_lastItemSelect.Get();
  const MissionBase* mission = CurrentMission();
  if (selected == nullptr || selected->Info() == nullptr) return false;
  const std::string& name = selected->Info()->m_ItemName;
  if (mission != nullptr && first != nullptr && first->Info() != nullptr) {
    const std::string& firstName = first->Info()->m_ItemName;
    if (Holds(selected, ItemType::Combi)) {
      for (const CSInfo& recipe : mission->m_CombiInfos) {
        // Either order of picking matches: for a recipe of cup and water, cup first and water
        // selected works as well as water first and cup selected.
        if ((recipe.m_OldName == firstName && recipe.m_PartName == name) ||
            (recipe.m_PartName == firstName && recipe.m_OldName == name)) {
          csinfo = &recipe;
          return true;
        }
      }
    } else if (Holds(selected, ItemType::Split)) {
      for (const CSInfo& recipe : mission->m_SplitInfos) {
        if (recipe.m_OldName == name) {
          csinfo = &recipe;
          return true;
        }
      }
    }
  }
  eng::Log::Warning("不存在组合／拆解道具：" + name);
  return false;
}

// Carries out a combination or a split on the close-up. Two combined items become one, so a bag of
// five drops to four, while a split replaces one item by one and the count stays at five. With no
// matching recipe the items and the picture stay as they are.
void Window_Bag::Btn_BigIconClick() {
  BagItem* selected = m_SelectedItem.Get();
  if (selected == nullptr || selected->IsEmpty() || Holds(selected, ItemType::Tip)) return;
  // With no first half waiting, the selected slot takes that place. That is all a Split needs; a
  // Combi is then compared with itself and matches only a recipe whose two names are equal.
  if (!m_lastItemSelect || m_lastItemSelect->IsEmpty()) m_lastItemSelect = selected;
  const CSInfo* found = nullptr;
  if (!GetCSInfo(found)) return;
  // Copied, so that the steps below do not depend on the mission's list.
  const CSInfo recipe = *found;

  if (eng::Image* picture = m_BigIcon.Get()) {
    picture->sprite = recipe.m_BigSprite;
    picture->SetNativeSize();
  }
  // Held in a local, because RemoveItem resets m_lastItemSelect when it empties that slot.
  BagItem* first = m_lastItemSelect.Get();
  if (first != selected) RemoveItem(first);
  RemoveItem(selected);
  // The ingredients' slots go behind the items still held before the result comes
  // in, so that the result stands at the end of the row.
  Sort();
  BagItem* made = GetItem(MakeItem(recipe), true);
  // GetItem refills empty slots, so made may be this very slot; the old highlight has to go before
  // the new one is set.
  selected->UnSelect();
  m_lastItemSelect.Reset();
  m_SelectedItem = made;
  if (made != nullptr) made->Select();
}

// ---------------------------------------------------------------------------

std::vector<const BagItem*> Window_Bag::FilledSlots() const {
  std::vector<const BagItem*> filled;
  const eng::RectTransform* row = m_VerticalTrans.Get();
  if (row == nullptr) return filled;
  const eng::Node& node = row->GetNode();
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const BagItem* slot = node.Child(i)->GetComponent<BagItem>();
    if (slot != nullptr && !slot->IsEmpty()) filled.push_back(slot);
  }
  return filled;
}

}  // namespace nudge
