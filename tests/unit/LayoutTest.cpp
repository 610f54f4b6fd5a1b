/*
 * Checks the two layout components by setting up rectangles, running a frame and reading back
 * sizes and positions. The row test follows children from left to right with spacing, padding and
 * a hidden child; the fitter test goes through each mode and then a ratio that cannot be used.
 */
#include <gtest/gtest.h>

#include "DrawTestScene.h"
#include "platform/scene/Layout.h"

namespace eng::test {
namespace {

TEST(HorizontalLayout, PlacesActiveChildrenLeftToRight) {
  UiScene ui;
  Node* row = ui.canvasNode->CreateChild("Row");
  row->Rect().sizeDelta = {500, 100};
  auto* layout = row->AddComponent<HorizontalLayout>();
  layout->spacing = 10;
  layout->paddingLeft = 20;
  auto addSlot = [&](const char* name, Vec2 size, Vec2 pivot) {
    Node* slot = row->CreateChild(name);
    slot->Rect().sizeDelta = size;
    slot->Rect().pivot = pivot;
    // A position far off, so a child that the layout fails to move is noticed.
    slot->Rect().anchoredPosition = {999, 999};
    return slot;
  };
  Node* a = addSlot("A", {100, 50}, {0.5f, 0.5f});
  Node* hidden = addSlot("Hidden", {100, 50}, {0.5f, 0.5f});
  hidden->SetActive(false);
  // The pivot is the top left corner, unlike its neighbours' centre, so the layout has to place
  // edges and not pivots.
  Node* b = addSlot("B", {60, 80}, {0.0f, 1.0f});
  Node* c = addSlot("C", {40, 40}, {0.5f, 0.5f});

  ui.Frame();
  // Left edges in the row's space (it spans -250..250): -230, -120, -50.
  auto leftEdge = [](Node* n) { return n->Rect().LocalPosition().x + n->Rect().LocalRect().x; };
  auto centreY = [](Node* n) {
    return n->Rect().LocalPosition().y + n->Rect().LocalRect().Center().y;
  };
  EXPECT_FLOAT_EQ(leftEdge(a), -230.0f);
  EXPECT_FLOAT_EQ(leftEdge(b), -120.0f);
  EXPECT_FLOAT_EQ(leftEdge(c), -50.0f);
  for (Node* n : {a, b, c}) EXPECT_FLOAT_EQ(centreY(n), 0.0f) << n->Name();
  EXPECT_EQ(a->Rect().Size(), (Vec2{100, 50}));  // Sizes are kept.

  hidden->SetActive(true);
  ui.Frame();
  // Hidden now takes -120 to -20, and a spacing of 10 puts B at -10.
  EXPECT_FLOAT_EQ(leftEdge(b), -10.0f);

  layout->centerVertically = false;
  // With vertical centring off, the layout must leave y to the caller.
  c->Rect().anchoredPosition.y = 33;
  ui.Frame();
  EXPECT_FLOAT_EQ(c->Rect().anchoredPosition.y, 33.0f);
}

// With ratio 2, a width of 300 gives a height of 150 and a height of 60 gives a width of 120.
// Fitting into 400 x 400 is limited by the width, 400 x 200; enveloping it is limited by the
// height, 800 x 400.
TEST(AspectRatioFitter, Modes) {
  using Mode = AspectRatioFitter::Mode;
  struct Case {
    Mode mode;
    Vec2 start;
    Vec2 expected;
  };
  // Ratio 2 (wide) inside a 400 x 400 parent.
  const Case cases[] = {
      {Mode::None, {100, 100}, {100, 100}},
      {Mode::WidthControlsHeight, {300, 10}, {300, 150}},
      {Mode::HeightControlsWidth, {10, 60}, {120, 60}},
      {Mode::FitInParent, {10, 10}, {400, 200}},
      {Mode::EnvelopeParent, {10, 10}, {800, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    UiScene ui;
    Node* parent = ui.canvasNode->CreateChild("Parent");
    parent->Rect().sizeDelta = {400, 400};
    Node* picture = parent->CreateChild("Picture");
    picture->Rect().sizeDelta = c.start;
    // A corner pivot, so the centring modes have to shift the position by half the size.
    picture->Rect().pivot = {0.0f, 0.0f};
    auto* fitter = picture->AddComponent<AspectRatioFitter>();
    fitter->mode = c.mode;
    fitter->aspectRatio = 2.0f;
    ui.Frame();
    EXPECT_EQ(picture->Rect().Size(), c.expected);
    if (c.mode == Mode::FitInParent || c.mode == Mode::EnvelopeParent) {
      const Vec2 centre =
          picture->Rect().LocalPosition().XY() + picture->Rect().LocalRect().Center();
      EXPECT_EQ(centre, (Vec2{0, 0}));
    }
  }

  ScopedLogCapture logs;
  UiScene ui;
  Node* broken = ui.canvasNode->CreateChild("Broken");
  auto* fitter = broken->AddComponent<AspectRatioFitter>();
  fitter->aspectRatio = 0.0f;
  // Two frames but one expected error: a bad ratio is reported once, and the size stays as it was.
  ui.Frame();
  ui.Frame();
  EXPECT_EQ(broken->Rect().Size(), (Vec2{100, 100}));
  EXPECT_EQ(logs.Count(LogType::Error, "not a positive number"), 1u);
}

}  // namespace
}  // namespace eng::test
