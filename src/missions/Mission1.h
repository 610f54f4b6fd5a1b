// Mission 1: two small tables hold a pen and an eraser. The player opens them,
// takes both, and in the close-up of the drawing board rubs out the scribbles
// with the eraser and draws a new picture with the pen; the mother comes in
// delighted and the mission is won. A wrong or missing item does nothing.
#pragma once

#include <vector>

#include "mission/MissionBase.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Sprite.h"

namespace nudge {

class Mission1 final : public MissionBase {
 public:
  static constexpr float kRubSeconds = 1.0f;
  static constexpr float kRubStrength = 70.0f;
  static constexpr float kDrawSeconds = 1.0f;
  static constexpr float kDrawStrength = 100.0f;
  static constexpr float kMomFadeSeconds = 1.0f;
  static constexpr float kMomPause = 1.0f;
  static constexpr float kOutcomeDelay = 3.0f;

  const char* ClassName() const override { return "Mission1"; }
  static void Reflect(eng::ClassBuilder<Mission1>& c);

  // The player meets these in this order.
  void Btn_OpenTable(int index);
  void Btn_GetPen();
  void Btn_GetEraser();
  void Btn_Eraser();
  void Btn_Draw();

  // Template data.
  std::vector<eng::Handle<eng::Image>> m_TableImages;      // Opened tables 0 and 1.
  std::vector<eng::Handle<eng::Image>> m_TableItemImages;  // 0 the pen, 1 the eraser.
  eng::Handle<eng::Image> m_EraseredImage;                 // The scribbles.
  eng::Handle<eng::Image> m_DrawedImage;                   // The new drawing.
  eng::Handle<eng::Image> m_EraserImage;                   // The eraser at work.
  eng::Handle<eng::Image> m_DrawImage;                     // The pen at work.
  eng::Handle<eng::Image> m_MomImage;
  std::vector<eng::Handle<eng::Image>> m_MomHeadImages;
  const eng::Sprite* m_EraserSprite = nullptr;
  const eng::Sprite* m_PenSprite = nullptr;

 private:
  void TakeFromTable(int index, const char* name, const eng::Sprite* sprite);
  void MomComesIn();
};

}  // namespace nudge
