/*
 * Checks the CPU side of a texture and how a RawImage hands it to the draw list. Pixels are stored
 * as four bytes each, row by row, while callers read and write float colours. Writes go straight
 * into that buffer, and Apply then raises the version by one.
 */
#include <gtest/gtest.h>

#include "DrawTestScene.h"

namespace eng::test {
namespace {

TEST(Texture, PixelsRoundTripAndApplyBumpsTheVersion) {
  Texture texture(3, 2);
  EXPECT_EQ(texture.Pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(texture.GetPixel(2, 1), (Color{0, 0, 0, 0}));
  texture.SetPixel(2, 1, {1.0f, 0.5f, 0.0f, 1.0f});
  const Color c = texture.GetPixel(2, 1);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // 0.5 falls between two byte values (127.5 of 255), so it only comes back to within one step.
  EXPECT_NEAR(c.g, 0.5f, 1.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_EQ(texture.Pixels()[(1 * 3 + 2) * 4 + 3], 255);  // Row 1, column 2, alpha.
  EXPECT_EQ(texture.GetPixel(0, 0), (Color{0, 0, 0, 0}));

  // Brushes may run over the edge; out-of-range channels clamp.
  texture.SetPixel(-1, 0, Color::White());
  texture.SetPixel(3, 0, Color::White());
  EXPECT_EQ(texture.GetPixel(3, 0), (Color{0, 0, 0, 0}));
  // 2 clamps to 255 and -1 to 0; a NaN, which fails every ordered comparison, must also end up as
  // 0.
  texture.SetPixel(0, 0, {2.0f, -1.0f, std::nanf(""), 0.5f});
  EXPECT_EQ(texture.Pixels()[0], 255);
  EXPECT_EQ(texture.Pixels()[1], 0);
  EXPECT_EQ(texture.Pixels()[2], 0);

  const uint64_t before = texture.Version();
  texture.Apply();
  EXPECT_EQ(texture.Version(), before + 1);
}

TEST(Texture, BadSizesGiveAnEmptyTextureAndALog) {
  ScopedLogCapture logs;
  Texture texture(-4, 10);
  EXPECT_EQ(texture.Width(), 0);
  EXPECT_TRUE(texture.Pixels().empty());
  // With no pixels, even (0, 0) is outside: the write is ignored and the read gives transparent
  // black.
  texture.SetPixel(0, 0, Color::White());
  EXPECT_EQ(texture.GetPixel(0, 0), (Color{0, 0, 0, 0}));
  EXPECT_EQ(logs.Count(LogType::Error, "-4 x 10"), 1u);
}

TEST(Texture, RawImageDrawsItsTextureOrAPlainRectangle) {
  UiScene ui;
  Node* node = ui.canvasNode->CreateChild("Paint");
  auto* raw = node->AddComponent<RawImage>();
  raw->color = {1, 1, 1, 0.5f};
  DrawCollector collector;
  DrawList list;
  collector.Build(ui.engine.GetScene(), list);
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.Items()[0].kind, DrawKind::Sprite);
  EXPECT_EQ(list.Items()[0].sprite, nullptr);
  // The same component switches kind on the next Build, and its half alpha carries over to the
  // textured item.
  raw->texture = std::make_shared<Texture>(8, 8);
  collector.Build(ui.engine.GetScene(), list);
  EXPECT_EQ(list.Items()[0].kind, DrawKind::Texture);
  EXPECT_EQ(list.Items()[0].texture, raw->texture.get());
  EXPECT_FLOAT_EQ(list.Items()[0].color.a, 0.5f);
}

}  // namespace
}  // namespace eng::test
