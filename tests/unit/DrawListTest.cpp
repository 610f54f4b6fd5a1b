/*
 * Checks the list of draw items that the collector builds from a scene, and that hit tests agree
 * with it. Each test sets up images, text or textures under a canvas, builds the list and looks at
 * the items' order, screen transform, clipping and fill. Many then ask which graphic is topmost at
 * a layout point, since what is drawn on top must also be what a tap reaches. Layout points have
 * their origin at the canvas centre, while screen positions start at a corner, so the centre is
 * (320, 568) on the screen used here.
 */
#include <gtest/gtest.h>

#include "DrawTestScene.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Layout.h"

namespace eng::test {
namespace {

class DrawListTest : public ::testing::Test {
 protected:
  // Refills the same list on each call, so references to items from an earlier build must not be
  // used after the next one.
  const DrawList& Build() {
    collector.Build(ui.engine.GetScene(), list);
    return list;
  }
  std::vector<std::string> DrawnNames() {
    Build();
    std::vector<std::string> names;
    for (const DrawItem& item : list.Items()) {
      // The item keeps its source as an untyped pointer. The cast relies on the collector having
      // stored the Node there.
      names.push_back(static_cast<const Node*>(item.source)->Name());
    }
    return names;
  }
  // The item's local rectangle corners on screen, as a bounding box.
  static eng::Rect ScreenBox(const DrawItem& item) {
    // Min and max are taken again after the transform because it may flip an axis. Two opposite
    // corners are enough only while the item is not rotated.
    const Vec2 a = item.toScreen.Apply(item.local.Min());
    const Vec2 b = item.toScreen.Apply(item.local.Max());
    return eng::Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::max(a.x, b.x), std::max(a.y, b.y)});
  }

  UiScene ui;
  DrawCollector collector;
  DrawList list;
};

TEST_F(DrawListTest, SmallSceneInTreeOrder) {
  // The image holds a plain pointer to this sprite, so the sprite has to live as long as the image
  // draws it.
  const Sprite room{"room", SpriteKind::Svg, "Sprites/room.svg", {640, 400}};
  Image* back = ui.AddImage(nullptr, "Back", {0, 0}, {640, 400});
  back->sprite = &room;
  Image* panel = ui.AddImage(nullptr, "Panel", {0, -100}, {300, 100});
  panel->color = {0.5f, 0.5f, 0.5f, 1.0f};
  Node* label = panel->GetNode().CreateChild("Label");
  auto* text = label->AddComponent<Text>();
  text->text = "Hello";
  text->richText = true;
  text->alignment = TextAnchor::UpperLeft;
  Node* paint = ui.canvasNode->CreateChild("Paint");
  auto* raw = paint->AddComponent<RawImage>();
  raw->texture = std::make_shared<Texture>(4, 4);
  // Three ways to be left out of the list: an inactive node, a fully transparent colour and a
  // disabled component.
  ui.AddImage(nullptr, "Hidden", {0, 0}, {10, 10})->GetNode().SetActive(false);
  ui.AddImage(nullptr, "Invisible", {0, 0}, {10, 10})->color = Color::Clear();
  ui.AddImage(nullptr, "Off", {0, 0}, {10, 10})->SetEnabled(false);

  ASSERT_EQ(DrawnNames(), (std::vector<std::string>{"Back", "Panel", "Label", "Paint"}));
  const auto& items = list.Items();
  EXPECT_EQ(items[0].kind, DrawKind::Sprite);
  EXPECT_EQ(items[0].sprite, &room);
  const eng::Rect backBox = ScreenBox(items[0]);
  EXPECT_FLOAT_EQ(backBox.x, 0.0f);
  // The 400-unit-high image is centred on the canvas, so it starts 200 below the middle at 568.
  EXPECT_FLOAT_EQ(backBox.y, 568.0f - 200.0f);
  EXPECT_FLOAT_EQ(backBox.width, 640.0f);
  EXPECT_EQ(items[1].sprite, nullptr);  // A plain grey rectangle.
  EXPECT_EQ(items[1].color, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(items[2].kind, DrawKind::Text);
  ASSERT_NE(items[2].text, nullptr);
  EXPECT_EQ(*items[2].text, "Hello");
  EXPECT_TRUE(items[2].textStyle.richText);
  EXPECT_EQ(items[2].alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(items[3].kind, DrawKind::Texture);
  EXPECT_EQ(items[3].texture, raw->texture.get());
  for (const DrawItem& item : items) EXPECT_FALSE(item.clipped);

  // A steady scene rebuilds to the same list in the same storage.
  const DrawItem* storage = list.Items().data();
  // An equal data pointer means the second build reused the buffer and did not allocate a new one.
  Build();
  EXPECT_EQ(list.Size(), 4u);
  EXPECT_EQ(list.Items().data(), storage);
}

TEST_F(DrawListTest, ItemsMapLikeTheCanvasConversions) {
  // Stretched, offset, scaled and tilted parents: the draw list and the canvas'
  // own conversions (used by drags and scenario taps) must agree.
  Node* panel = ui.canvasNode->CreateChild("Panel");
  panel->Rect().anchorMin = {0.1f, 0.2f};
  panel->Rect().anchorMax = {0.9f, 0.6f};
  panel->Rect().sizeDelta = {-20, 10};
  panel->Rect().pivot = {0.25f, 0.75f};
  panel->Rect().localScale = {1.5f, 0.5f, 1};
  panel->Rect().localEulerAngles = {20, 10, 30};
  Image* image = ui.AddImage(panel, "Pic", {15, -25}, {60, 40});
  image->Rect().anchorMin = {0, 1};
  image->Rect().anchorMax = {0.5f, 1};
  // The depth matters because the parent is tilted about x and y, which turns part of it into a
  // shift on screen.
  image->Rect().localZ = 7;
  image->Rect().localEulerAngles = {0, 0, -45};
  Build();
  ASSERT_EQ(list.Size(), 1u);
  // One transform was built up while walking the tree, the other is worked out directly for this
  // rectangle.
  const Affine2 walked = list.Items()[0].toScreen;
  const Affine2 direct = ui.canvas->LocalToScreen(image->Rect());
  // These points do not lie on one line, and three such points fix an affine transform, so
  // agreement here means agreement everywhere.
  for (Vec2 p : {Vec2{0, 0}, Vec2{30, -20}, Vec2{-12, 40}}) {
    const Vec2 a = walked.Apply(p);
    const Vec2 b = direct.Apply(p);
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
  }
  const eng::Rect expected = image->Rect().LocalRect();
  EXPECT_FLOAT_EQ(list.Items()[0].local.width, expected.width);
  EXPECT_FLOAT_EQ(list.Items()[0].local.height, expected.height);
}

TEST_F(DrawListTest, ImageSpriteFillAndAspect) {
  const Sprite tall{"tall", SpriteKind::Png, "Sprites/tall.png", {50, 100}};
  const Sprite wide{"wide", SpriteKind::Png, "Sprites/wide.png", {200, 100}};
  Image* image = ui.AddImage(nullptr, "Pic", {0, 0}, {10, 10});
  image->sprite = &tall;
  image->SetNativeSize();
  EXPECT_EQ(image->Rect().Size(), (Vec2{50, 100}));

  // The override wins over `sprite`, both for the native size here and in the draw item below.
  image->overrideSprite = &wide;
  image->SetNativeSize();
  EXPECT_EQ(image->Rect().Size(), (Vec2{200, 100}));
  image->Rect().SetSize({100, 100});
  image->preserveAspect = true;
  image->filled = true;
  image->fillMethod = FillMethod::Radial360;
  image->fillAmount = 0.25f;
  image->fillOrigin = 2;
  image->fillClockwise = false;
  Build();
  ASSERT_EQ(list.Size(), 1u);
  const DrawItem& item = list.Items()[0];
  EXPECT_EQ(item.sprite, &wide);
  EXPECT_TRUE(item.filled);
  EXPECT_EQ(item.fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(item.fillAmount, 0.25f);
  EXPECT_EQ(item.fillOrigin, 2);
  EXPECT_FALSE(item.fillClockwise);
  // 2:1 inside the 100 x 100 square, centred on the pivot.
  EXPECT_FLOAT_EQ(item.local.width, 100.0f);
  // The 200 x 100 sprite is scaled by 100 / 200 = 0.5 to fit the width, which leaves it 50 high,
  // from -25 to 25.
  EXPECT_FLOAT_EQ(item.local.height, 50.0f);
  EXPECT_FLOAT_EQ(item.local.y, -25.0f);

  // With nothing filled there is no item to draw. The hit at y 45 is beyond the fitted picture,
  // which ends at 25, but within the rectangle, which ends at 50.
  image->fillAmount = 0.0f;
  EXPECT_EQ(Build().Size(), 0u);
  // Still hit-testable over its whole rectangle.
  EXPECT_EQ(ui.TopAtLayout({0, 45}), "Pic");
}

TEST_F(DrawListTest, DrawOrderLiftsASubtreeForDrawingAndHits) {
  // The mission panel comes before the overlay's cover in the tree, but its pop-up
  // carries a higher draw order, so it sits above the cover.
  Node* mission = ui.canvasNode->CreateChild("Mission");
  Image* popup = ui.AddImage(mission, "Popup", {0, 0}, {200, 200});
  ui.AddImage(&popup->GetNode(), "PopupButton", {0, 0}, {50, 50});
  // The order is set on the pop-up alone, and its button child rises with it.
  popup->GetNode().AddComponent<DrawOrder>()->order = 1;
  ui.AddImage(mission, "MissionPicture", {0, 0}, {300, 300});
  ui.AddImage(nullptr, "Cover", {0, 0}, {640, 1136});
  Image* below = ui.AddImage(nullptr, "Below", {0, 0}, {20, 20});
  below->GetNode().AddComponent<DrawOrder>()->order = -1;

  // Order -1 comes first, then the graphics without an order as they stand in the tree, then the
  // pop-up's subtree at 1.
  EXPECT_EQ(DrawnNames(),
            (std::vector<std::string>{"Below", "MissionPicture", "Cover", "Popup", "PopupButton"}));
  EXPECT_EQ(ui.TopAtLayout({0, 0}), "PopupButton");
  // 90 is inside the pop-up, which reaches 100, but outside its button, which reaches 25. At 140
  // only the mission picture, the cover behind which it lies, is left in reach.
  EXPECT_EQ(ui.TopAtLayout({90, 90}), "Popup");
  EXPECT_EQ(ui.TopAtLayout({140, 140}), "Cover");
  std::vector<Graphic*> hits;
  ui.raycaster.Raycast(ui.engine.GetScene(), ui.Screen({0, 0}), hits);
  // Hits come topmost first, so "Below" is last. The Mission node has no graphic and adds none.
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits.back()->GetNode().Name(), "Below");

  // A disabled draw order puts the subtree back in tree order.
  popup->GetNode().GetComponent<DrawOrder>()->SetEnabled(false);
  EXPECT_EQ(ui.TopAtLayout({0, 0}), "Cover");
}

TEST_F(DrawListTest, ClipMasksClipDescendantsInDrawingAndHits) {
  ui.AddImage(nullptr, "Back", {0, 0}, {640, 1136});
  Image* outer = ui.AddImage(nullptr, "Outer", {0, 0}, {200, 200});
  outer->GetNode().AddComponent<ClipMask>();
  // Centred at 100 and 200 wide, this spans layout x 0 to 200, so its right half sticks out of the
  // outer mask, which ends at 100.
  Image* inner = ui.AddImage(&outer->GetNode(), "Inner", {100, 0}, {200, 100});
  inner->GetNode().AddComponent<ClipMask>();
  ui.AddImage(&inner->GetNode(), "Content", {0, 0}, {400, 400});

  Build();
  ASSERT_EQ(list.Size(), 4u);
  EXPECT_FALSE(list.Items()[1].clipped);  // The mask's own picture is not clipped by itself.
  const DrawItem& innerItem = list.Items()[2];
  // The inner picture is clipped by the outer mask alone, from 320 - 100 = 220 for 200 units. Its
  // own mask applies only to its children.
  ASSERT_TRUE(innerItem.clipped);
  EXPECT_FLOAT_EQ(innerItem.clip.x, 320.0f - 100.0f);
  EXPECT_FLOAT_EQ(innerItem.clip.width, 200.0f);
  const DrawItem& content = list.Items()[3];
  ASSERT_TRUE(content.clipped);
  // Outer x 220..420 and inner x 320..520 intersect to 320..420; y 518..618.
  EXPECT_FLOAT_EQ(content.clip.x, 320.0f);
  EXPECT_FLOAT_EQ(content.clip.width, 100.0f);
  EXPECT_FLOAT_EQ(content.clip.y, 568.0f - 50.0f);
  EXPECT_FLOAT_EQ(content.clip.height, 100.0f);

  // x 50 lies inside both masks. At x 150 the inner picture and its content are cut off by the
  // outer mask, so the hit falls through to the back.
  EXPECT_EQ(ui.TopAtLayout({50, 0}), "Content");
  EXPECT_EQ(ui.TopAtLayout({150, 0}), "Back");   // The inner mask's picture, outside the outer one.
  EXPECT_EQ(ui.TopAtLayout({-50, 0}), "Outer");  // Left of the inner mask.
  EXPECT_EQ(ui.TopAtLayout({50, 80}), "Outer");  // Above the inner mask.
  EXPECT_EQ(ui.TopAtLayout({250, 0}), "Back");

  // A rotated mask clips to its screen bounding box.
  outer->Rect().localEulerAngles = {0, 0, 45};
  Build();
  // Turned by 45 degrees, the 200-unit square reaches 100 * 1.414 = 141.4 to each side, so the
  // clip is about 282.8 wide.
  const float halfDiagonal = 100.0f * std::sqrt(2.0f);
  EXPECT_NEAR(list.Items()[2].clip.width, 2.0f * halfDiagonal, 1e-3f);

  // An empty mask hides everything inside it.
  outer->Rect().SetSize({0, 0});
  // The outer image stays in the list because a mask does not clip its own picture, but at zero
  // size it cannot be hit.
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Back", "Outer"}));
  EXPECT_EQ(ui.TopAtLayout({50, 0}), "Back");
}

TEST_F(DrawListTest, TextPreferredSizeComesFromTheMeasurer) {
  Node* node = ui.canvasNode->CreateChild("Name");
  node->Rect().sizeDelta = {100, 40};
  auto* text = node->AddComponent<Text>();
  text->fontSize = 20.0f;
  text->text = "abcdefghij";  // Ten Latin letters at 0.55 em in the approximate measurer.
  // Ten letters at 0.55 * 20 = 11 units each make 110. That is more than the 100-unit width, so
  // the text takes two lines of 24 until wrapping is turned off.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 110.0f);
  EXPECT_FLOAT_EQ(text->PreferredHeight(), 2.0f * 24.0f);  // Wraps at the 100-unit width.
  text->wrap = false;
  EXPECT_FLOAT_EQ(text->PreferredHeight(), 24.0f);
  text->richText = true;
  // With rich text on, the tags take no width: two letters at 11 units make 22.
  text->text = "<b>ab</b>";
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 22.0f);
}

}  // namespace
}  // namespace eng::test
