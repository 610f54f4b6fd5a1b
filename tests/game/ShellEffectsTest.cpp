// The one-line show, hide and fade helpers, the localised label and the check mark.
#include <gtest/gtest.h>

#include "ShellHarness.h"
#include "platform/scene/Graphic.h"
#include "platform/tween/Tween.h"
#include "ui/Extension.h"

namespace nudge::test {
namespace {

// Runs the Extension helpers on a picture, a label and a texture image placed under the overlay's
// top panel, so that their tweens advance with the game's frames. The tests start an effect, wait
// part of its length, then interrupt it or let it finish, and check the alpha, the raycast flag
// and whether a tween is left.
class ShellEffects : public ::testing::Test {
 protected:
  ShellEffects() {
    eng::Node* holder = game.Overlay().m_TopPanel->GetNode().CreateChild("Effects");
    image = holder->CreateChild("Picture")->AddComponent<eng::Image>();
    label = holder->CreateChild("Label")->AddComponent<eng::Text>();
    raw = holder->CreateChild("Texture")->AddComponent<eng::RawImage>();
  }
  ShellGame game;
  // These are owned by the nodes they were added to, so they are valid only while the game above
  // lives.
  eng::Image* image = nullptr;
  eng::Text* label = nullptr;
  eng::RawImage* raw = nullptr;
};

TEST_F(ShellEffects, AHideCompletesAHalfDoneShowThenFadesAFullSecond) {
  image->color.a = 0.0f;
  Extension::ShowImage(*image);
  game.Wait(0.5f);
  EXPECT_GT(image->color.a, 0.2f);
  EXPECT_LT(image->color.a, 0.99f);
  eng::Tween hide = Extension::HideImage(*image, false);
  // No frame has run since HideImage, so the jump from a half-way alpha to 1 comes from the call
  // itself.
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_FALSE(image->raycastTarget);
  game.Wait(0.5f);
  EXPECT_GT(image->color.a, 0.05f);
  EXPECT_TRUE(hide.IsPlaying());
  // 0.5 + 0.55 gives 1.05 s, just past the full second that the fade takes from the completed
  // show.
  game.Wait(0.55f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_FALSE(hide.IsActive());
}

TEST_F(ShellEffects, InstantFormsLeaveNoTweenRunningAndKeepTheColour) {
  image->color = eng::Color(0.2f, 0.4f, 0.6f, 0.0f);
  Extension::ShowImage(*image);
  game.Wait(0.2f);
  Extension::Visiable(*image);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  // KillAll returns how many tweens it stopped; 0 means the instant form had already ended the
  // running show, which could otherwise overwrite the alpha on a later frame.
  EXPECT_EQ(eng::tween::KillAll(*image), 0);
  Extension::InVisiable(*image, false);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_FLOAT_EQ(image->color.r, 0.2f);
  EXPECT_FLOAT_EQ(image->color.b, 0.6f);

  Extension::HideText(*label);
  game.Wait(0.3f);
  Extension::InVisiable(*label);
  EXPECT_FLOAT_EQ(label->color.a, 0.0f);
  Extension::ShowText(*label, false);
  EXPECT_FALSE(label->raycastTarget);
  Extension::Visiable(*label);
  EXPECT_FLOAT_EQ(label->color.a, 1.0f);
  EXPECT_EQ(eng::tween::KillAll(*label), 0);
}

TEST_F(ShellEffects, HidingATextureImageEndsWithItsObjectInactive) {
  Extension::HideRawImage(*raw);
  game.Wait(1.05f);
  EXPECT_FLOAT_EQ(raw->color.a, 0.0f);
  EXPECT_FALSE(raw->GetNode().ActiveSelf());

  raw->color.a = 1.0f;
  Extension::HideRawImage(*raw);  // Already inactive: it stays so.
  game.Wait(1.05f);
  EXPECT_FALSE(raw->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(raw->color.a, 0.0f);
}

TEST_F(ShellEffects, SetTextLooksTheIdUpAndAMissingOneLeavesTheLabelEmpty) {
  Extension::SetText(*label, TextID::Ok);
  EXPECT_EQ(label->text, "OK");
  eng::ScopedLogCapture logs;
  // The cast makes an ID outside the texts; the label held "OK", so the empty result shows that
  // the old text is cleared.
  Extension::SetText(*label, static_cast<TextID>(999));  // No such text.
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(logs.Count(eng::LogType::Error, "Language Not Found"), 1u);
}

TEST_F(ShellEffects, TheCheckMarkScramblesIntoPlaceInHalfASecond) {
  label->text = "1234";
  Extension::PasswordRight(*label);
  game.Wait(0.2f);
  EXPECT_NE(label->text, "✓");
  // 0.2 + 0.35 gives 0.55 s, just past the half second the scramble lasts.
  game.Wait(0.35f);
  EXPECT_EQ(label->text, "✓");
}

}  // namespace
}  // namespace nudge::test
