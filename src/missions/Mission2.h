// Mission 2: two closed cages, a crow's and a dove's. Letting the crow out is the
// wrong choice: it flies off, the dots of a sigh are typed out and the mission
// fails. Letting the dove out sends it out and back under a new rainbow with a
// paper, the exam; the player takes it, taps it in its close-up, and the mother
// comes in delighted: the mission is won.
#pragma once

#include <vector>

#include "mission/MissionBase.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Sprite.h"

namespace nudge {

class Mission2 final : public MissionBase {
 public:
  static constexpr float kCrowAwayX = -200.0f;
  static constexpr float kCrowAwaySeconds = 1.0f;
  static constexpr float kBobY = 15.0f;
  static constexpr float kBobSeconds = 0.5f;
  static constexpr float kSighSeconds = 1.5f;
  static constexpr const char* kSigh = ". . . . .";
  static constexpr float kFailureDelay = 1.0f;
  static constexpr float kDoveAwayX = 270.0f;
  static constexpr float kDoveAwaySeconds = 2.0f;
  static constexpr float kRainbowSeconds = 1.0f;
  static constexpr float kDoveBackX = 70.0f;
  static constexpr float kDoveBackSeconds = 1.0f;
  static constexpr float kMomFadeSeconds = 1.0f;
  static constexpr float kHeadsDelay = 1.0f;
  static constexpr float kSuccessDelay = 3.0f;

  const char* ClassName() const override { return "Mission2"; }
  static void Reflect(eng::ClassBuilder<Mission2>& c);

  void Btn_OpenCrowCage();
  void Btn_OpenDoveCage();
  void Btn_GetExam();
  void Btn_ExamClick();

  // Template data.
  std::vector<eng::Handle<eng::Image>> m_CrowImages;  // 0 in its closed cage, 1 flying.
  std::vector<eng::Handle<eng::Image>> m_DoveImages;  // 0 in its closed cage, 1 flying.
  std::vector<eng::Handle<eng::Image>> m_CageImages;  // 0 the dove's opened, 1 the crow's.
  eng::Handle<eng::Image> m_PaperImage;
  eng::Handle<eng::Image> m_RainbowImage;
  eng::Handle<eng::Image> m_PaperTrigger;
  eng::Handle<eng::Image> m_MomImage;
  std::vector<eng::Handle<eng::Image>> m_MomHeadImages;
  eng::Handle<eng::Text> m_Text;
  const eng::Sprite* m_DoveSprite = nullptr;

 private:
  void DoveTurnsBack();
  void DoveLands();
};

}  // namespace nudge
