/*
 * Checks the conversions between screen pixels, canvas layout units, a rectangle's local points
 * and world units. The layout is 640 units wide in each screen case and its height follows the
 * screen's shape. The parameterised test goes through the conversions in both directions at three
 * screen sizes; the others cover tilted rectangles, resizing and an unusable screen size.
 */
#include <gtest/gtest.h>

#include "DrawTestScene.h"

namespace eng::test {
namespace {

// One screen size with the layout height and the scale expected for it.
struct ScreenCase {
  Vec2 pixels;
  float layoutHeight;
  float pixelsPerUnit;
};

class CanvasTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasTest, MapsScreenLayoutAndWorld) {
  const ScreenCase& c = GetParam();
  UiScene ui(c.pixels);
  Canvas& canvas = *ui.canvas;
  EXPECT_FLOAT_EQ(canvas.LayoutSize().x, 640.0f);
  EXPECT_FLOAT_EQ(canvas.LayoutSize().y, c.layoutHeight);
  EXPECT_FLOAT_EQ(canvas.PixelsPerLayoutUnit(), c.pixelsPerUnit);
  EXPECT_FLOAT_EQ(canvas.Rect().Size().y, c.layoutHeight);

  // A rectangle anchored at the canvas' lower-left corner.
  Node* node = ui.canvasNode->CreateChild("Corner");
  RectTransform& rect = node->Rect();
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0, 0};
  rect.anchoredPosition = {100, 200};
  rect.sizeDelta = {50, 50};
  const Vec2 screen = canvas.LocalPointToScreen(rect, {0, 0});
  EXPECT_NEAR(screen.x, 100.0f * c.pixelsPerUnit, 1e-3f);
  EXPECT_NEAR(screen.y, 200.0f * c.pixelsPerUnit, 1e-3f);
  Vec2 local;
  // Moving right by ten layout units' worth of pixels must change local x by 10 at any scale, and
  // leave y at 0.
  ASSERT_TRUE(canvas.ScreenToLocal(rect, screen + Vec2{c.pixelsPerUnit * 10, 0}, local));
  EXPECT_NEAR(local.x, 10.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);

  // World units are layout units / 100, with the canvas centre at the origin.
  Vec3 world;
  ASSERT_TRUE(canvas.ScreenToWorld(rect, screen, world));
  // x is (100 - 320) / 100 = -2.2 at each size. On the 1136-unit layout y is (200 - 568) / 100 =
  // -3.68.
  EXPECT_NEAR(world.x, (100.0f - 320.0f) * 0.01f, 1e-5f);
  EXPECT_NEAR(world.y, (200.0f - c.layoutHeight / 2) * 0.01f, 1e-5f);
  EXPECT_NEAR(rect.WorldPosition().x, world.x, 1e-5f);
  const Vec2 back = canvas.WorldToScreen(world);
  EXPECT_NEAR(back.x, screen.x, 1e-2f);
  EXPECT_NEAR(back.y, screen.y, 1e-2f);
  // Pixel (0, 0) is the lower-left corner, half of the 640-unit width from the centre: -320 / 100
  // = -3.2.
  ASSERT_TRUE(canvas.ScreenToWorld(Vec2{0, 0}, world));
  EXPECT_NEAR(world.x, -3.2f, 1e-5f);
  EXPECT_NEAR(world.y, -c.layoutHeight / 200.0f, 1e-5f);

  // The top-right pixel is the canvas' top-right corner.
  const Vec2 topRight = canvas.LocalPointToScreen(canvas.Rect(), canvas.Rect().LocalRect().Max());
  EXPECT_NEAR(topRight.x, c.pixels.x, 1e-2f);
  EXPECT_NEAR(topRight.y, c.pixels.y, 1e-2f);
}

// The scale is the pixel width over 640: 1080 / 640 = 1.6875 and 768 / 640 = 1.2. The heights come
// to about 1137.8 and 853.3 units.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasTest,
                         ::testing::Values(ScreenCase{{640, 1136}, 1136.0f, 1.0f},
                                           ScreenCase{{1080, 1920}, 640.0f * 1920 / 1080, 1.6875f},
                                           ScreenCase{{768, 1024}, 640.0f * 1024 / 768, 1.2f}));

TEST(Canvas, TiltedPlanesConvertUntilEdgeOn) {
  UiScene ui;
  Node* node = ui.canvasNode->CreateChild("Tilted");
  // A 60 degree tilt about x halves the height seen on screen (cos 60 = 0.5), so 25 units up the
  // screen is 50 units along the rectangle. Width is unchanged.
  node->Rect().localEulerAngles = {60, 0, 0};
  Vec2 local;
  ASSERT_TRUE(ui.canvas->ScreenToLocal(node->Rect(), ui.Screen({10, 25}), local));
  EXPECT_NEAR(local.x, 10.0f, 1e-3f);
  EXPECT_NEAR(local.y, 50.0f, 1e-3f);
  Vec3 world;
  // At 90 degrees the plane is seen edge-on and no single point on it matches a pixel, so both
  // conversions must report failure.
  node->Rect().localEulerAngles = {90, 0, 0};
  EXPECT_FALSE(ui.canvas->ScreenToLocal(node->Rect(), ui.Screen({0, 0}), local));
  EXPECT_FALSE(ui.canvas->ScreenToWorld(node->Rect(), ui.Screen({0, 0}), world));
}

TEST(Canvas, FollowsScreenChangesAndSurvivesBadSizes) {
  UiScene ui;
  // A square screen gives a square layout: 640 wide and so 640 high.
  ui.engine.SetScreenSize({1280, 1280});
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.canvas->Rect().Size().y, 640.0f);
  EXPECT_EQ(Canvas::Main(ui.engine.GetScene()), ui.canvas);
  EXPECT_EQ(Canvas::Find(*ui.canvasNode->CreateChild("Child")), ui.canvas);

  ScopedLogCapture logs;
  // With a zero size there is no ratio to work from, and the layout height goes to 1136. The two
  // frames that follow must log the error once, not once per frame.
  ui.engine.SetScreenSize({0, 0});
  ui.Frame();
  ui.Frame();
  EXPECT_FLOAT_EQ(ui.canvas->Rect().Size().y, 1136.0f);
  EXPECT_EQ(logs.Count(LogType::Error, "unusable"), 1u);
}

}  // namespace
}  // namespace eng::test
