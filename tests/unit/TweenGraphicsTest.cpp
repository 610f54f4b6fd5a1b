// The image and label factories on real drawables, keyed per component.
#include "platform/scene/Graphic.h"
#include "TweenFixture.h"

namespace eng::tweentest {
namespace {

// The image shares its node with the rectangle under test, while the label sits on a child node
// with a rectangle of its own.
class TweenGraphicsTest : public TweenTest {
 protected:
  TweenGraphicsTest() {
    image = node->AddComponent<Image>();
    label = node->CreateChild("Label")->AddComponent<Text>();
  }
  Image* image = nullptr;
  Text* label = nullptr;
};

TEST_F(TweenGraphicsTest, FadeTintAndFillReachTheirEnds) {
  image->color = Color(1, 0, 0, 1);
  tween::Fade(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
  tween::Fill(*image, 0.25f, 1.0f).SetEase(Ease::Linear);
  // Halfway, alpha has gone from 1 to 0.5, and the fill from 1 to 1 - 0.75 * 0.5 = 0.625.
  Run(0.5f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(image->fillAmount, 0.625f, 1e-4f);
  EXPECT_FLOAT_EQ(image->color.r, 1.0f) << "a fade changes only the alpha";
  Run(0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);

  tween::Tint(*label, Color(0.5f, 0.5f, 0.5f, 1), 0.5f);
  Run(0.5f);
  EXPECT_EQ(label->color, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(TweenGraphicsTest, CompletingAnImageLeavesTheLabelAndTheRectangleRunning) {
  tween::Fade(*image, 0.0f, 1.0f);
  tween::Fade(*label, 0.0f, 1.0f);
  tween::AnchorPosX(*rect, 100.0f, 1.0f);
  // Only the image's fade counts, although the rectangle tween runs on the same node: tweens are
  // keyed by component, not by node.
  EXPECT_EQ(tween::CompleteAll(*image), 1);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  Run(0.25f);
  EXPECT_GT(label->color.a, 0.0f);
  EXPECT_GT(X(), 0.0f);
  EXPECT_LT(X(), 100.0f);
}

TEST_F(TweenGraphicsTest, TypingRevealsCodePointsOfTheLabel) {
  label->text = "";
  // Four code points but eight bytes in UTF-8. Half the time reveals two whole characters, where
  // half the bytes would cut the second one.
  tween::TypeText(*label, "你好ab", 1.0f).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_EQ(label->text, "你好");
  Run(0.5f);
  EXPECT_EQ(label->text, "你好ab");
}

}  // namespace
}  // namespace eng::tweentest
