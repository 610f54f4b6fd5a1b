// The first screen: the title page with the sound switch and the two store
// buttons, and the mission list over it, page by page, in which only unlocked
// missions that exist in this build can be chosen. The one instance lives for the
// whole run, so the list keeps its page and its buttons' states.
#pragma once

#include <string>
#include <vector>

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Button.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Sprite.h"
#include "ui/WindowBase.h"

namespace nudge {

class Window_Start final : public WindowBase {
 public:
  const char* ClassName() const override { return "Window_Start"; }
  static void Reflect(eng::ClassBuilder<Window_Start>& c);

  void Init(WindowManager* manager, WindowName name) override;

  void Btn_OpenMission();
  void Btn_CloseMission();
  void Btn_MissionClick(int missionIndex);
  void Btn_NextPrePage(int value);
  void Btn_Like();
  void Btn_MoreGame();
  void Btn_SoundClick();
  // Developer mode only: every mission unlocked in the store / the store wiped.
  // Neither refreshes the list; the next start shows the new state.
  void Btn_UnLockMission();
  void Btn_LockMission();
  // Unlocks the mission after the loaded one (a success).
  void UnLockMission();

  // Whether mission i's button can be pressed now (for tests and checks).
  bool MissionSelectable(int index) const;

  eng::Handle<eng::Text> m_BuildText;
  eng::Handle<eng::Text> m_MoreGameText;
  eng::Handle<eng::Image> m_SoundBtnImage;
  std::vector<const eng::Sprite*> m_SoundBtnSprites;
  std::vector<eng::Handle<eng::Button>> m_MissionItems;
  eng::Handle<eng::Node> m_NextGo;
  eng::Handle<eng::Node> m_PreGo;
  eng::Handle<eng::Node> m_MissionSelectPanel;
  std::vector<eng::Handle<eng::Node>> m_SelectPages;
  std::vector<std::string> m_MissionNames;
  int m_PageIndex = 0;

  // The list's pictures, one per mission: greyed with a padlock while locked, and
  // a closed crate (notBuiltSprite) for a mission this build does not have yet.
  std::vector<eng::Handle<eng::Image>> missionPictures;
  std::vector<eng::Handle<eng::Node>> missionLocks;
  const eng::Sprite* notBuiltSprite = nullptr;
  // The unlock-all and wipe buttons, shown only in developer mode.
  eng::Handle<eng::Node> developerButtons;

 private:
  void RefreshMissionItem(int index, bool unlocked);
  void ShowSoundPicture();
  bool ValidMission(int index, const char* what) const;
  static void PlayButtonSound();

  std::vector<bool> m_Built;
};

}  // namespace nudge
