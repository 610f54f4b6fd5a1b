/*
 * Runs one mission from opening to outcome: Open fetches the bag window and shows the mission, and
 * Close stops the ad timer and empties that bag. Delayed work is wrapped by GuardedByMission,
 * which asks IsLoaded, at the moment the task fires, whether the manager still names this object.
 * OpenWakeWindow uses the same path, so an outcome still waiting is dropped when the mission is
 * left. Init comes before Open, because it supplies the manager and the mission's name.
 */
#include "mission/MissionBase.h"

#include <string>

#include "ads/AdManager.h"
#include "game/CoroutineManager.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "screens/Window_WakeUp.h"
#include "ui/Extension.h"
#include "ui/UIRoot.h"
#include "ui/WindowManager.h"

namespace nudge {

void MissionBase::Reflect(eng::ClassBuilder<MissionBase>& c) {
  c.Field("m_PanelsTrans", &MissionBase::m_PanelsTrans);
  c.Field("m_PanelNums", &MissionBase::m_PanelNums);
  c.Field("m_TipSprites", &MissionBase::m_TipSprites);
  c.Field("m_CombiInfos", &MissionBase::m_CombiInfos);
  c.Field("m_SplitInfos", &MissionBase::m_SplitInfos);
  c.Field("m_BagPopInfos", &MissionBase::m_BagPopInfos);
}

void MissionBase::Init(MissionManager* manager, MissionName name) {
  m_manager = manager;
  m_MissionName = name;
}

// m_Bag is filled before the node is activated. Without a window manager it stays null, which
// Close allows for.
void MissionBase::Open() {
  if (WindowManager::Instance != nullptr) {
    m_Bag = WindowManager::Instance->OpenWindow<Window_Bag>(WindowName::Window_Bag);
  }
  GetNode().SetActive(true);
}

void MissionBase::Close() {
  if (AdManager::Instance != nullptr) AdManager::Instance->StopTimer();
  if (Window_Bag* bag = m_Bag.Get()) bag->Clear();
}

void MissionBase::Update() {
  if (!GetEngine().GetInput().PointerPressedThisFrame()) return;
  if (UIRoot::Instance != nullptr) UIRoot::Instance->ShowClickEffect();
}

void MissionBase::ScroolPanel(int index) {
  m_PanelIndexValue += index;
  eng::RectTransform* row = m_PanelsTrans.Get();
  if (row == nullptr) {
    eng::Log::Error(std::string(ClassName()) + " has no panel row (m_PanelsTrans) to scroll");
    return;
  }
  // A new scroll takes over from one still running, so quick taps end on the right panel.
  m_ScrollTween.Kill();
  // The target comes from the index, not from where the row stands now, so a scroll cut short
  // leaves no drift: at index 2 the row goes to -1280.
  m_ScrollTween = eng::tween::AnchorPosX(*row, -kPanelWidth * static_cast<float>(m_PanelIndexValue),
                                         kScrollSeconds);
}

void MissionBase::BlockInput() {
  if (UIRoot::Instance != nullptr && UIRoot::Instance->m_DarkMaskImage) {
    UIRoot::Instance->m_DarkMaskImage->raycastTarget = true;
  }
}

void MissionBase::ShowAndSpin(const std::vector<eng::Handle<eng::Image>>& images) {
  constexpr float kTurnSeconds = 1.0f;
  for (const auto& handle : images) {
    eng::Image* image = handle.Get();
    if (image == nullptr) continue;
    Extension::Visiable(*image);
    eng::tween::Rotate(image->Rect(), {0.0f, 0.0f, -360.0f}, kTurnSeconds,
                       eng::RotateMode::AddLocal)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
  }
}

bool MissionBase::IsLoaded() const {
  return !IsDestroyed() && MissionManager::Instance != nullptr &&
         MissionManager::Instance->m_MissionNow.Get() == this;
}

MissionBase::Action MissionBase::GuardedByMission(Action action) {
  // The task holds a handle instead of a bare pointer, so it can tell that the mission has gone.
  return [self = eng::Handle<MissionBase>(this), action = std::move(action)] {
    const MissionBase* mission = self.Get();
    if (mission == nullptr || !mission->IsLoaded()) return;
    action();
  };
}

void MissionBase::DelayStart(float time, Action action) {
  // An empty std::function throws when called, so it is dropped here instead of failing after the
  // delay.
  if (!action || CoroutineManager::Instance == nullptr) return;
  CoroutineManager::Instance->DelayStart(time, GuardedByMission(std::move(action)));
}

void MissionBase::DelayStart(int frame, Action action) {
  if (!action || CoroutineManager::Instance == nullptr) return;
  CoroutineManager::Instance->DelayStart(frame, GuardedByMission(std::move(action)));
}

void MissionBase::OpenWakeWindow(bool wakeUp, bool success, float time) {
  if (m_OutcomeReported) {
    eng::Log::Warning(ToString(m_MissionName) + " reported a second outcome (" +
                      (success ? "success" : "failure") + "); only the first one counts");
    return;
  }
  // Set before the delay starts, so a second report is refused even while the first is still
  // waiting.
  m_OutcomeReported = true;
  Action outcome;
  if (success) {
    outcome = [wakeUp, success] {
      if (WindowManager::Instance == nullptr) return;
      auto* scene = WindowManager::Instance->OpenWindow<Window_WakeUp>(WindowName::Window_WakeUp);
      if (scene != nullptr) scene->Open(wakeUp, success);
    };
  } else {
    // wakeUp plays no part in a failure: the same window opens either way.
    outcome = [] {
      if (WindowManager::Instance != nullptr) {
        WindowManager::Instance->OpenWindow(WindowName::Window_Dance);
      }
    };
  }
  DelayStart(time, std::move(outcome));
}

}  // namespace nudge
