/*
 * Turns taps on template images into the steps of the drawing puzzle. Progress is kept in no
 * counter: it shows in the bag's selection, in which images are visible and in which of them take
 * taps. The table handlers fill the bag, Btn_Eraser and Btn_Draw spend the selected item, and the
 * completion of each shake carries on from there, the second one into MomComesIn and the outcome
 * window. Callbacks hold handles and look them up when they run, since a mission or image may be
 * gone by then.
 */
#include "missions/Mission1.h"

#include <string>

#include "mission/Window_Bag.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "ui/Extension.h"
#include "ui/UIRoot.h"

namespace nudge {

namespace {

// These index both m_TableImages and m_TableItemImages, so the two lists must keep the same order.
constexpr int kPenTable = 0;
constexpr int kEraserTable = 1;
constexpr const char* kPen = "Pen";
constexpr const char* kEraser = "Eraser";

eng::ShakeOptions WorkShake() {
  eng::ShakeOptions options;
  options.vibrato = 10;
  options.randomness = 90.0f;
  options.snapping = false;
  options.fadeOut = true;
  return options;
}

// With two images, 0 and 1 reach an image while -1 and 2 give null, so callers need one null test
// for a bad index and an empty handle alike.
eng::Image* At(const std::vector<eng::Handle<eng::Image>>& images, int index) {
  if (index < 0 || static_cast<size_t>(index) >= images.size()) return nullptr;
  return images[static_cast<size_t>(index)].Get();
}

}  // namespace

void Mission1::Reflect(eng::ClassBuilder<Mission1>& c) {
  c.Base<MissionBase>();
  c.Field("m_TableImages", &Mission1::m_TableImages);
  c.Field("m_TableItemImages", &Mission1::m_TableItemImages);
  c.Field("m_EraseredImage", &Mission1::m_EraseredImage);
  c.Field("m_DrawedImage", &Mission1::m_DrawedImage);
  c.Field("m_EraserImage", &Mission1::m_EraserImage);
  c.Field("m_DrawImage", &Mission1::m_DrawImage);
  c.Field("m_MomImage", &Mission1::m_MomImage);
  c.Field("m_MomHeadImages", &Mission1::m_MomHeadImages);
  c.Field("m_EraserSprite", &Mission1::m_EraserSprite);
  c.Field("m_PenSprite", &Mission1::m_PenSprite);
  c.Handler("Btn_OpenTable", &Mission1::Btn_OpenTable);
  c.Handler("Btn_GetPen", &Mission1::Btn_GetPen);
  c.Handler("Btn_GetEraser", &Mission1::Btn_GetEraser);
  c.Handler("Btn_Eraser", &Mission1::Btn_Eraser);
  c.Handler("Btn_Draw", &Mission1::Btn_Draw);
}

// The table remembers nothing: opening it again shows its item again.
void Mission1::Btn_OpenTable(int index) {
  eng::Image* table = At(m_TableImages, index);
  eng::Image* item = At(m_TableItemImages, index);
  // Both images are needed before either changes, so a bad index leaves the picture as it was.
  if (table == nullptr || item == nullptr) {
    eng::Log::Error("Mission1 has no table " + std::to_string(index));
    return;
  }
  Extension::Visiable(*table, false);
  Extension::Visiable(*item, true);
}

// A missing table image does not keep the item from reaching the bag.
void Mission1::TakeFromTable(int index, const char* name, const eng::Sprite* sprite) {
  if (eng::Image* item = At(m_TableItemImages, index)) Extension::InVisiable(*item, false);
  if (Window_Bag* bag = m_Bag.Get()) bag->GetItem(MakeItem(name, sprite, ItemType::Normal, nullptr), true);
}

void Mission1::Btn_GetPen() { TakeFromTable(kPenTable, kPen, m_PenSprite); }

void Mission1::Btn_GetEraser() { TakeFromTable(kEraserTable, kEraser, m_EraserSprite); }

void Mission1::Btn_Eraser() {
  Window_Bag* bag = m_Bag.Get();
  // Owning the eraser is not enough: it must be the selected item, or the tap is ignored.
  if (bag == nullptr || !bag->IsSelect(kEraser)) return;
  eng::Image* marks = m_EraseredImage.Get();
  eng::Image* eraser = m_EraserImage.Get();
  if (marks == nullptr || eraser == nullptr) return;
  // This comes after the image checks because it takes the eraser out of the bag, which a tap that
  // cannot go on must not do.
  bag->UseItem(true);
  Extension::HideImage(*marks, false);
  Extension::Visiable(*eraser);
  eng::tween::ShakeAnchorPos(eraser->Rect(), kRubSeconds, kRubStrength, WorkShake())
      .OnComplete([drawing = m_DrawedImage, rubber = m_EraserImage] {
        // Only a board rubbed clean takes the pen.
        if (eng::Image* spot = drawing.Get()) spot->raycastTarget = true;
        if (eng::Image* done = rubber.Get()) Extension::InVisiable(*done);
      });
}

void Mission1::Btn_Draw() {
  Window_Bag* bag = m_Bag.Get();
  if (bag == nullptr || !bag->IsSelect(kPen)) return;
  eng::Image* drawing = m_DrawedImage.Get();
  eng::Image* pen = m_DrawImage.Get();
  if (drawing == nullptr || pen == nullptr) return;
  // Spending the pen also drops the selection, so another tap would stop at the IsSelect test
  // above.
  bag->UseItem(true);
  BlockInput();
  Extension::ShowImage(*drawing, false);
  Extension::Visiable(*pen);
  // The pen stays where it stopped: it leaves with the close-up that holds it.
  eng::tween::ShakeAnchorPos(pen->Rect(), kDrawSeconds, kDrawStrength, WorkShake())
      .OnComplete([self = eng::Handle<Mission1>(this)] {
        if (Mission1* mission = self.Get()) mission->MomComesIn();
      });
}

// Timed from the closing pop-up: the fade ends at 1 s, the pause at 2 s, and then the heads appear
// and the outcome window is requested with a further delay of 3 s.
void Mission1::MomComesIn() {
  if (UIRoot::Instance != nullptr) UIRoot::Instance->ClosePop();
  eng::Image* mom = m_MomImage.Get();
  if (mom == nullptr) return;
  // Finishes tweens still acting on the image, so that none pulls against the fade that follows.
  eng::tween::CompleteAll(*mom);
  eng::tween::Sequence(GetEngine())
      .Append(eng::tween::Fade(*mom, 1.0f, kMomFadeSeconds))
      .AppendInterval(kMomPause)
      .AppendCallback([self = eng::Handle<Mission1>(this)] {
        Mission1* mission = self.Get();
        if (mission == nullptr) return;
        ShowAndSpin(mission->m_MomHeadImages);
        mission->OpenWakeWindow(true, true, kOutcomeDelay);
      })
      .SetTarget(*this);
}

}  // namespace nudge
