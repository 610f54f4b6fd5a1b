/*
 * Plays the two branches behind the cages as chains in which the end of one tween starts the next
 * step. The crow's branch blocks input at once and runs by itself to the lost outcome. The dove's
 * branch leaves input open, passes through DoveTurnsBack and DoveLands, and then waits for the
 * player to take the paper and tap the exam. Delayed steps hold a handle to the mission and do
 * nothing once it is gone.
 */
#include "missions/Mission2.h"

#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "ui/Extension.h"
#include "ui/UIRoot.h"

namespace nudge {

namespace {

// The first pair indexes the crow and dove lists, the second the cage list: m_CageImages[1] goes
// with m_CrowImages.
constexpr size_t kInCage = 0;
constexpr size_t kFlying = 1;
constexpr size_t kDoveCage = 0;
constexpr size_t kCrowCage = 1;

eng::Image* At(const std::vector<eng::Handle<eng::Image>>& images, size_t index) {
  return index < images.size() ? images[index].Get() : nullptr;
}

// The bird's wings: up and down for as long as it is there.
void Bob(eng::Image& bird) {
  // One way takes 0.5 s, so a full up and down lasts 1 s. Only y is animated, which lets the
  // bobbing run beside the x tween of the flight on the same rect.
  eng::tween::AnchorPosY(bird.Rect(), Mission2::kBobY, Mission2::kBobSeconds)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, eng::LoopType::Yoyo);
}

}  // namespace

void Mission2::Reflect(eng::ClassBuilder<Mission2>& c) {
  c.Base<MissionBase>();
  c.Field("m_CrowImages", &Mission2::m_CrowImages);
  c.Field("m_DoveImages", &Mission2::m_DoveImages);
  c.Field("m_CageImages", &Mission2::m_CageImages);
  c.Field("m_PaperImage", &Mission2::m_PaperImage);
  c.Field("m_RainbowImage", &Mission2::m_RainbowImage);
  c.Field("m_PaperTrigger", &Mission2::m_PaperTrigger);
  c.Field("m_MomImage", &Mission2::m_MomImage);
  c.Field("m_MomHeadImages", &Mission2::m_MomHeadImages);
  c.Field("m_Text", &Mission2::m_Text);
  c.Field("m_DoveSprite", &Mission2::m_DoveSprite);
  c.Handler("Btn_OpenCrowCage", &Mission2::Btn_OpenCrowCage);
  c.Handler("Btn_OpenDoveCage", &Mission2::Btn_OpenDoveCage);
  c.Handler("Btn_GetExam", &Mission2::Btn_GetExam);
  c.Handler("Btn_ExamClick", &Mission2::Btn_ExamClick);
}

void Mission2::Btn_OpenCrowCage() {
  eng::Image* cage = At(m_CageImages, kCrowCage);
  eng::Image* sitting = At(m_CrowImages, kInCage);
  eng::Image* crow = At(m_CrowImages, kFlying);
  if (cage == nullptr || sitting == nullptr || crow == nullptr) {
    eng::Log::Error("Mission2 lacks the crow or its cage");
    return;
  }
  // Blocked before the flight starts, so the dove's cage cannot be opened while the failure plays
  // out.
  BlockInput();
  Extension::Visiable(*cage);
  Extension::InVisiable(*sitting);
  Extension::Visiable(*crow);
  // The flight takes 1 s and the sigh 1.5 s, so the failure window is requested 2.5 s after the
  // tap, with 1 s of delay on top.
  eng::tween::AnchorPosX(crow->Rect(), kCrowAwayX, kCrowAwaySeconds)
      .SetEase(eng::Ease::Linear)
      .OnComplete([self = eng::Handle<Mission2>(this)] {
        Mission2* mission = self.Get();
        // One null covers both a mission that is gone and a missing text.
        eng::Text* sigh = mission != nullptr ? mission->m_Text.Get() : nullptr;
        if (sigh == nullptr) return;
        eng::TextTypingOptions typing;
        typing.richText = true;
        typing.scramble = eng::ScrambleMode::None;
        // The handle is checked again after the typing, because the mission may end during it.
        eng::tween::TypeText(*sigh, kSigh, kSighSeconds, typing).OnComplete([self] {
          if (Mission2* failed = self.Get()) failed->OpenWakeWindow(false, false, kFailureDelay);
        });
      });
  Bob(*crow);
}

void Mission2::Btn_OpenDoveCage() {
  eng::Image* cage = At(m_CageImages, kDoveCage);
  eng::Image* sitting = At(m_DoveImages, kInCage);
  eng::Image* dove = At(m_DoveImages, kFlying);
  eng::Image* crowInCage = At(m_CrowImages, kInCage);
  // The caged crow is required too, although it does not move here: its taps must be switched off
  // below.
  if (cage == nullptr || sitting == nullptr || dove == nullptr || crowInCage == nullptr) {
    eng::Log::Error("Mission2 lacks the dove, the crow or the dove's cage");
    return;
  }
  // Neither cage opens again: the crow's way to failure is closed.
  sitting->raycastTarget = false;
  // Input is not blocked on this branch, so these flags are what holds off a second tap on either
  // closed cage.
  crowInCage->raycastTarget = false;
  Extension::Visiable(*cage);
  Extension::InVisiable(*sitting);
  Extension::Visiable(*dove);
  Bob(*dove);
  eng::tween::AnchorPosX(dove->Rect(), kDoveAwayX, kDoveAwaySeconds)
      .SetEase(eng::Ease::Linear)
      .OnComplete([self = eng::Handle<Mission2>(this)] {
        if (Mission2* mission = self.Get()) mission->DoveTurnsBack();
      });
}

// The rainbow fills in 1 s, the same time as the flight back, so both finish together. Without a
// rainbow the dove still returns.
void Mission2::DoveTurnsBack() {
  if (eng::Image* rainbow = m_RainbowImage.Get()) eng::tween::Fill(*rainbow, 1.0f, kRainbowSeconds);
  eng::Image* dove = At(m_DoveImages, kFlying);
  if (dove == nullptr) return;
  dove->Rect().localScale = {1.0f, 1.0f, 1.0f};
  // No ease is set for this leg, so it runs with the tween default, not at the linear pace of the
  // way out.
  eng::tween::AnchorPosX(dove->Rect(), kDoveBackX, kDoveBackSeconds)
      .OnComplete([self = eng::Handle<Mission2>(this)] {
        if (Mission2* mission = self.Get()) mission->DoveLands();
      });
}

void Mission2::DoveLands() {
  if (eng::Image* dove = At(m_DoveImages, kFlying)) {
    dove->sprite = m_DoveSprite;
    // Must follow the sprite change, as the native size is that of the sprite now set.
    dove->SetNativeSize();
  }
  if (eng::Image* paper = m_PaperImage.Get()) Extension::Visiable(*paper);
  if (eng::Image* trigger = m_PaperTrigger.Get()) trigger->raycastTarget = true;
}

// The same tap opens the exam's close-up: the trigger's button calls both.
void Mission2::Btn_GetExam() {
  if (eng::Image* paper = m_PaperImage.Get()) Extension::InVisiable(*paper);
  if (eng::Image* dove = At(m_DoveImages, kFlying)) Extension::InVisiable(*dove);
}

void Mission2::Btn_ExamClick() {
  BlockInput();
  if (UIRoot::Instance != nullptr) UIRoot::Instance->ClosePop();
  eng::Image* mom = m_MomImage.Get();
  if (mom == nullptr) return;
  eng::tween::CompleteAll(*mom);
  // The fade and the delay start together and both last 1 s, so the heads appear once the mother
  // is fully visible. The outcome window is requested at that moment with 3 s of delay, about 4 s
  // after the tap.
  eng::tween::Fade(*mom, 1.0f, kMomFadeSeconds);
  DelayStart(kHeadsDelay, [self = eng::Handle<Mission2>(this)] {
    Mission2* mission = self.Get();
    if (mission == nullptr) return;
    ShowAndSpin(mission->m_MomHeadImages);
    mission->OpenWakeWindow(true, true, kSuccessDelay);
  });
}

}  // namespace nudge
