/*
 * Checks which graphic takes a point and that hits agree with what is drawn. Points are given in
 * layout units from the canvas centre, Y up, and UiScene turns them into screen pixels before
 * casting. Images added later lie above earlier ones and children above their parent, so the order
 * of the AddImage calls decides the expected name. An empty name means that nothing was hit.
 */
#include <gtest/gtest.h>

#include "DrawTestScene.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Layout.h"

namespace eng::test {
namespace {

TEST(HitTest, WhatTakesThePointAboveTheBackground) {
  struct Case {
    const char* name;
    // Applied to the upper image before the cast. The lambdas capture nothing, which is what lets
    // a plain function pointer hold them.
    void (*change)(Image& top);
    const char* expectedTop;
  };
  const Case cases[] = {
      {"opaque", [](Image&) {}, "Top"},
      {"alpha 0 still hit", [](Image& i) { i.color = Color::Clear(); }, "Top"},
      {"raycastTarget off passes", [](Image& i) { i.raycastTarget = false; }, "Back"},
      {"disabled image passes", [](Image& i) { i.SetEnabled(false); }, "Back"},
      {"inactive node passes", [](Image& i) { i.GetNode().SetActive(false); }, "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    ui.AddImage(nullptr, "Back", {0, 0}, {400, 400});
    Image* top = ui.AddImage(nullptr, "Top", {0, 0}, {100, 100});
    c.change(*top);
    EXPECT_EQ(ui.TopAtLayout({10, 10}), c.expectedTop);
  }
}

TEST(HitTest, ListsEveryHitTopmostFirst) {
  UiScene ui;
  ui.AddImage(nullptr, "A", {0, 0}, {300, 300});
  Image* b = ui.AddImage(nullptr, "B", {0, 0}, {200, 200});
  ui.AddImage(&b->GetNode(), "BChild", {0, 0}, {100, 100});
  // Spans x 225 to 275, so a cast at the centre must leave it out of the list.
  ui.AddImage(nullptr, "Far", {250, 0}, {50, 50});
  std::vector<Graphic*> hits;
  ui.raycaster.Raycast(ui.engine.GetScene(), ui.Screen({0, 0}), hits);
  std::vector<std::string> names;
  for (Graphic* g : hits) names.push_back(g->GetNode().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"BChild", "B", "A"}));

  // The canvas's hit-tester component lists the same.
  std::vector<Graphic*> fromComponent;
  ui.canvasNode->AddComponent<HitTester>()->Raycast(ui.Screen({0, 0}), fromComponent);
  EXPECT_EQ(fromComponent, hits);
}

// Probes around a transformed 200 x 40 rectangle, in layout units from the canvas centre.
TEST(HitTest, TransformedRectanglesHitWhereTheyAreDrawn) {
  struct Probe {
    Vec2 point;
    bool hit;
  };
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 scale;
    Vec2 pivot;
    std::vector<Probe> probes;
  };
  // The probes sit close to the computed edges. Tilting by 60 degrees scales by cos 60 = 0.5, so
  // the 40 high bar reaches 10 up instead of 20: 9 hits and 15 misses. With X 60 and Z 90 together
  // the bar is stood upright before it is tilted, so its length is what halves, and it reaches 50
  // up and 20 sideways.
  const Case cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, {{{90, 0}, true}, {{0, 30}, false}}},
      {"Z 90 stands upright",
       {0, 0, 90},
       {1, 1, 1},
       {0.5f, 0.5f},
       {{{0, 90}, true}, {{90, 0}, false}, {{15, 0}, true}}},
      {"Z -360 is a full turn",
       {0, 0, -360},
       {1, 1, 1},
       {0.5f, 0.5f},
       {{{90, 0}, true}, {{0, 30}, false}}},
      {"X 60 halves the height",
       {60, 0, 0},
       {1, 1, 1},
       {0.5f, 0.5f},
       {{{0, 9}, true}, {{0, 15}, false}, {{95, 0}, true}}},
      {"Y 60 halves the width",
       {0, 60, 0},
       {1, 1, 1},
       {0.5f, 0.5f},
       {{{45, 0}, true}, {{60, 0}, false}}},
      {"X 90 is edge-on", {90, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, {{{0, 0}, false}}},
      {"X 60 then Z 90 (figure falls)",
       {60, 0, 90},
       {1, 1, 1},
       {0.5f, 0.5f},
       {{{0, 45}, true}, {{0, 60}, false}, {{15, 0}, true}, {{25, 0}, false}}},
      {"mirrored about a left pivot",
       {0, 0, 0},
       {-1, 1, 1},
       {0.0f, 0.5f},
       {{{-150, 0}, true}, {{150, 0}, false}}},
      {"flipped upside down",
       {0, 0, 0},
       {1, -1, 1},
       {0.5f, 0.0f},
       {{{0, -30}, true}, {{0, 30}, false}}},
      {"zero scale takes nothing", {0, 0, 0}, {0, 1.5f, 0}, {0.5f, 0.5f}, {{{0, 0}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    Image* image = ui.AddImage(nullptr, "Bar", {0, 0}, {200, 40});
    image->Rect().localEulerAngles = c.euler;
    image->Rect().localScale = c.scale;
    // The pivot is the point that stays on the canvas centre. With a left pivot the bar spans x 0
    // to 200, and a scale of -1 turns that into -200 to 0, so -150 hits and 150 misses.
    image->Rect().pivot = c.pivot;

    DrawList list;
    DrawCollector collector;
    collector.Build(ui.engine.GetScene(), list);
    // Edge-on rectangles draw nothing.
    ASSERT_LE(list.Size(), 1u);
    const bool visible = list.Size() == 1;
    // The list is indexed only when it holds an item; otherwise an empty item stands in and
    // toLocal is not used.
    const DrawItem item = visible ? list.Items()[0] : DrawItem{};
    Affine2 toLocal;
    if (visible) {
      ASSERT_TRUE(item.toScreen.Inverse(toLocal));
    }
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(::testing::Message() << "probe " << probe.point.x << "," << probe.point.y);
      const Vec2 screen = ui.Screen(probe.point);
      EXPECT_EQ(ui.TopAt(screen) == "Bar", probe.hit);
      // The drawn quad covers exactly the points that hit.
      const bool drawnThere = visible && item.local.Contains(toLocal.Apply(screen));
      EXPECT_EQ(drawnThere, probe.hit);
    }
  }
}

TEST(HitTest, TiltedParentCarriesItsChildren) {
  UiScene ui;
  Image* parent = ui.AddImage(nullptr, "Parent", {0, 0}, {10, 10});
  parent->raycastTarget = false;
  parent->Rect().localEulerAngles = {60, 0, 0};
  ui.AddImage(&parent->GetNode(), "Child", {0, 100}, {40, 40});
  // The child's centre, 100 up in the tilted plane, shows 50 up on screen.
  EXPECT_EQ(ui.TopAtLayout({0, 50}), "Child");
  // The child is 40 high and shows as 20, from y 40 to 60, so the place it would have without the
  // tilt is empty.
  EXPECT_EQ(ui.TopAtLayout({0, 100}), "");
}

TEST(HitTest, PolygonOutlineNarrowsTheHitArea) {
  const std::vector<Vec2> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  struct Case {
    Vec2 point;
    bool inside;
  };
  // A point on the left edge counts as outside and one on the right edge as inside, so these cases
  // also fix which side owns the border.
  const Case squareCases[] = {{{50, 50}, true}, {{150, 50}, false}, {{50, 150}, false},
                              {{0, 50}, false}, {{100, 50}, true},  {{50, -1}, false}};
  for (const Case& c : squareCases) {
    EXPECT_EQ(PolygonOutline::ContainsPoint(square, c.point), c.inside)
        << c.point.x << "," << c.point.y;
  }
  // Even-odd: the notch of a U shape is outside.
  const std::vector<Vec2> u{{0, 0},   {90, 0},  {90, 90}, {60, 90},
                            {60, 30}, {30, 30}, {30, 90}, {0, 90}};
  EXPECT_TRUE(PolygonOutline::ContainsPoint(u, {15, 60}));
  EXPECT_FALSE(PolygonOutline::ContainsPoint(u, {45, 60}));
  EXPECT_TRUE(PolygonOutline::ContainsPoint(u, {45, 15}));
  // An outline without points contains nothing.
  EXPECT_FALSE(PolygonOutline::ContainsPoint({}, {0, 0}));

  // Through the hit tester: a triangle over a button; its corners pass to the button.
  UiScene ui;
  ui.AddImage(nullptr, "Under", {0, 0}, {200, 200});
  Image* shape = ui.AddImage(nullptr, "Triangle", {0, 0}, {200, 200});
  auto* outline = shape->GetNode().AddComponent<PolygonOutline>();
  // In the image's own units from its centre, with the base along the bottom. At y 90 the triangle
  // is only 5 wide to either side, so both upper corners fall through.
  outline->points = {{-100, -100}, {100, -100}, {0, 100}};
  EXPECT_EQ(ui.TopAtLayout({0, 0}), "Triangle");
  EXPECT_EQ(ui.TopAtLayout({-90, 90}), "Under");
  EXPECT_EQ(ui.TopAtLayout({90, 90}), "Under");
  // An enabled outline without points blocks every hit on its image, while a disabled one gives
  // the full rectangle back, so the corner at (90, 90) hits again.
  outline->points.clear();
  EXPECT_EQ(ui.TopAtLayout({0, 0}), "Under");
  outline->SetEnabled(false);
  EXPECT_EQ(ui.TopAtLayout({90, 90}), "Triangle");
}

TEST(HitTest, NothingOutsideACanvasIsHit) {
  UiScene ui;
  // Placed under the root beside the canvas, so the image on it has no canvas above it.
  Node* loose = ui.engine.GetScene().Root().CreateChild("Loose");
  loose->AddComponent<Image>();
  EXPECT_EQ(ui.TopAtLayout({0, 0}), "");
}

}  // namespace
}  // namespace eng::test
