/*
 * Fills the hint window from the loaded mission's sprites and empties it again on closing. OpenTip
 * stores the opener's close action, marks the hint in the store and makes one copy of the template
 * per sprite under the content column. Close removes those copies and runs the stored action. The
 * template itself is a child of the same column, so counting and removal have to step over it.
 */
#include "screens/Window_Tips.h"

#include <utility>
#include <vector>

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "mission/MissionBase.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Node.h"
#include "screens/HintFlow.h"

namespace nudge {

void Window_Tips::Reflect(eng::ClassBuilder<Window_Tips>& c) {
  c.Base<WindowBase>();
  c.Field("m_TipContentTrans", &Window_Tips::m_TipContentTrans);
  c.Field("m_TipTemplate", &Window_Tips::m_TipTemplate);
}

void Window_Tips::OpenTip(Action closeCallBack) {
  const MissionBase* mission = LoadedMissionNow();
  if (mission == nullptr) {
    // Nothing to show: closed at once, and the opener's screen comes back as after any close.
    m_CloseCallBack = std::move(closeCallBack);
    // The action was stored just before, so Close runs it; the store is not marked, because no
    // hint was shown.
    Close();
    return;
  }
  eng::RectTransform* content = m_TipContentTrans.Get();
  // Scrolls the column back to its top, as the last reader may have left it further down.
  if (content != nullptr) content->anchoredPosition.y = 0.0f;
  m_CloseCallBack = std::move(closeCallBack);
  GetEngine().GetStore().SetInt(StoreKeys::Tip(mission->m_MissionName), 1);
  // A window opened twice without closing between must not show the pictures twice.
  RemoveTips();
  for (const eng::Sprite* sprite : mission->m_TipSprites) AddTip(sprite);
}

void Window_Tips::AddTip(const eng::Sprite* sprite) {
  eng::RectTransform* content = m_TipContentTrans.Get();
  const eng::Node* source = m_TipTemplate.Get();
  if (content == nullptr || source == nullptr || sprite == nullptr) {
    eng::Log::Warning("Window_Tips: a hint picture was left out (no column, template or sprite)");
    return;
  }
  if (GameManager::Instance == nullptr || !GameManager::Instance->HasAssets()) return;
  eng::Node* tip = GameManager::Instance->Assets().Instantiate(*source, content->GetNode());
  if (tip == nullptr) return;
  // A copy takes over the template's active state, so it is switched on here in case the template
  // is kept hidden.
  tip->SetActive(true);
  if (auto* image = tip->GetComponent<eng::Image>()) image->sprite = sprite;
  if (auto* keeper = tip->GetComponent<eng::AspectRatioFitter>()) {
    // Width over height keeps the picture undistorted: 800 by 400 gives 2.0. A height of zero
    // falls back to a square instead of dividing by it.
    const eng::Vec2 size = sprite->nativeSize;
    keeper->aspectRatio = size.y > 0.0f ? size.x / size.y : 1.0f;
  }
}

size_t Window_Tips::TipCount() const {
  const eng::RectTransform* content = m_TipContentTrans.Get();
  if (content == nullptr) return 0;
  size_t count = 0;
  const eng::Node& column = content->GetNode();
  for (size_t i = 0; i < column.ChildCount(); ++i) {
    const eng::Node* child = column.Child(i);
    count += child != m_TipTemplate.Get() && child->ActiveSelf() ? 1 : 0;
  }
  return count;
}

void Window_Tips::RemoveTips() {
  eng::RectTransform* content = m_TipContentTrans.Get();
  if (content == nullptr) return;
  // Collected first and destroyed afterwards, so that the child list is not changed while it is
  // being walked.
  std::vector<eng::Node*> tips;
  const eng::Node& column = content->GetNode();
  for (size_t i = 0; i < column.ChildCount(); ++i) {
    eng::Node* child = column.Child(i);
    if (child != m_TipTemplate.Get()) tips.push_back(child);
  }
  for (eng::Node* tip : tips) tip->Destroy();
}

void Window_Tips::Close() {
  RemoveTips();
  // Taken out of the member before it runs, so a second Close, even one made from inside the
  // action, finds nothing to run again. The action runs before the base class closes the window.
  Action closing = std::move(m_CloseCallBack);
  m_CloseCallBack = nullptr;
  if (closing) closing();
  WindowBase::Close();
}

}  // namespace nudge
