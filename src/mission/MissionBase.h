// The base of every mission: the template under Prefabs/Missions/ whose root
// carries the mission's class. It holds the row of screen-wide panels, the bag of
// this mission, the hint pictures, the tap ring on empty spots and the one way a
// mission ends, OpenWakeWindow.
//
// Work a mission leaves for later goes through DelayStart here, not through the
// game-wide scheduler: such a task does nothing once this mission is closed, so a
// player who leaves within that second never meets a stray window or a touch of
// destroyed objects.
#pragma once

#include <functional>
#include <vector>

#include "game/Names.h"
#include "mission/BagPopInfo.h"
#include "mission/CSInfo.h"
#include "mission/Window_Bag.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Sprite.h"
#include "platform/tween/Tween.h"

namespace nudge {

class MissionManager;
class WindowBase;

class MissionBase : public eng::Component {
 public:
  using Action = std::function<void()>;

  // A panel is as wide as the portrait layout.
  static constexpr float kPanelWidth = 640.0f;
  static constexpr float kScrollSeconds = 0.5f;

  const char* ClassName() const override { return "MissionBase"; }
  static void Reflect(eng::ClassBuilder<MissionBase>& c);

  virtual void Open();
  virtual void Init(MissionManager* manager, MissionName name);
  virtual void Close();

  // Scrolls the panel row by `index` panels (+1 next, -1 previous).
  void ScroolPanel(int index);
  // Ends the mission: `time` seconds later the wake-up outcome (success) or the
  // failure scene opens. Only the first outcome of a mission's life counts; later
  // calls are logged and ignored. Nothing opens if the mission is closed meanwhile.
  void OpenWakeWindow(bool wakeUp, bool success, float time);

  // Runs `action` after `time` seconds (or on the next frame) of game time, unless
  // this mission has been closed by then.
  void DelayStart(float time, Action action);
  void DelayStart(int frame, Action action);
  void DelayStart(double time, Action action) {
    DelayStart(static_cast<float>(time), std::move(action));
  }

  // True once an outcome was reported in this mission's life.
  bool HasOutcome() const { return m_OutcomeReported; }

  // Template data.
  eng::Handle<eng::RectTransform> m_PanelsTrans;
  int m_PanelNums = 1;
  std::vector<const eng::Sprite*> m_TipSprites;
  // What the bag consults: combination and split recipes, and which item opens
  // which pop-up panel.
  std::vector<CSInfo> m_CombiInfos;
  std::vector<CSInfo> m_SplitInfos;
  std::vector<BagPopInfo> m_BagPopInfos;

  // Set by code; readable by everyone. The panel index changes only through ScroolPanel.
  const int& m_PanelIndex = m_PanelIndexValue;
  MissionName m_MissionName = MissionName::Mission1;
  eng::Handle<Window_Bag> m_Bag;
  eng::Handle<WindowBase> m_Chat;
  eng::Handle<MissionManager> m_manager;

 protected:
  // The tap ring on a press over an empty spot; a mission with a per-frame step of
  // its own replaces it.
  void Update() override;

  // Moves every mission shares.
  // Makes the overlay's dark mask swallow every tap until an outcome window opens.
  static void BlockInput();
  // Shows each image and turns it clockwise about its own Z axis for ever, one turn
  // a second (the happy heads of a mission's ending).
  static void ShowAndSpin(const std::vector<eng::Handle<eng::Image>>& images);

 private:
  // True while this object is the loaded mission (not closed, not replaced).
  bool IsLoaded() const;
  // The action, made to do nothing unless this mission is still the loaded one.
  Action GuardedByMission(Action action);

  int m_PanelIndexValue = 0;
  bool m_OutcomeReported = false;
  eng::Tween m_ScrollTween;
};

}  // namespace nudge
