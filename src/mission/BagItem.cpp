/*
 * Runs one bag slot through its states: Refresh fills it but keeps the icon invisible and the
 * button dead, Reveal makes both live, and Clear empties and hides it. A tap plays the click sound
 * and hands the slot to the bag, which decides about selection.
 */
#include "mission/BagItem.h"

#include "game/SoundManager.h"
#include "mission/Window_Bag.h"
#include "platform/scene/Node.h"

namespace nudge {

void BagItem::Reflect(eng::ClassBuilder<BagItem>& c) {
  c.Field("m_Icon", &BagItem::m_Icon);
  c.Field("m_Button", &BagItem::m_Button);
  c.Handler("Btn_ItemClick", &BagItem::Btn_ItemClick);
}

void BagItem::Init(Window_Bag* bag) {
  m_Bag = bag;
  m_IconTrans = m_Icon ? &m_Icon->Rect() : nullptr;
}

void BagItem::Refresh(ItemRef info) {
  m_Info = std::move(info);
  if (eng::Image* icon = m_Icon.Get()) {
    icon->sprite = m_Info != nullptr ? m_Info->m_Sprite : nullptr;
    // Zero alpha hides the icon while its node stays active and the sprite is already set.
    icon->color = eng::Color(1.0f, 1.0f, 1.0f, 0.0f);
  }
  GetNode().SetActive(true);
  if (eng::Button* button = m_Button.Get()) button->interactable = false;
}

void BagItem::Clear() {
  m_Info.reset();
  // Resets the scale too, or the next item in this slot would appear enlarged.
  UnSelect();
  GetNode().SetActive(false);
}

void BagItem::Select() {
  if (eng::RectTransform* icon = m_IconTrans.Get()) {
    icon->localScale = {kSelectedScale, kSelectedScale, kSelectedScale};
  }
}

void BagItem::UnSelect() {
  if (eng::RectTransform* icon = m_IconTrans.Get()) icon->localScale = {1.0f, 1.0f, 1.0f};
}

void BagItem::Reveal() {
  if (eng::Image* icon = m_Icon.Get()) icon->color = eng::Color::White();
  if (eng::Button* button = m_Button.Get()) button->interactable = true;
}

void BagItem::Btn_ItemClick() {
  if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayButtonEffect();
  if (m_Info == nullptr) return;
  if (Window_Bag* bag = m_Bag.Get()) bag->SelectItem(this);
}

}  // namespace nudge
