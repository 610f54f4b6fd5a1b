/*
 * Checks how sprite sizes are read from SVG and PNG data and how the sprite catalog loads and
 * reports its entries. The size readers are tested on their own first, then through a fixture
 * catalog whose sprites are looked up by id. Broken entries are loaded from text, one at a time
 * beside a good one, to show that an error drops only its own entry. The last test loads the
 * sprites that Resources uses by default and fails on any error.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Files.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SpriteCatalog.h"

namespace eng {
namespace {

const std::string kAssets = std::string(NUDGE_FIXTURES_DIR) + "/templates/assets";

TEST(SpriteCatalog, SvgNativeSizeFromWidthHeightOrViewBox) {
  struct Case {
    const char* svg;
    std::optional<Vec2> size;
  };
  // A width and height in plain numbers or px win over the viewBox, percentages fall back to it,
  // and a single width takes the missing side from its shape: 320 * 400 / 640 = 200. Tags inside
  // comments are skipped. Millimetres, a zero-width viewBox, a root other than svg and cut-off
  // markup give no size.
  const Case cases[] = {
      {R"(<svg width="64" height="32"/>)", Vec2(64, 32)},
      {R"(<svg height='32px' width='64px' viewBox="0 0 1 1"></svg>)", Vec2(64, 32)},
      {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg viewBox="0,0,120,80">)",
       Vec2(120, 80)},
      {R"(<svg width="100%" height="100%" viewBox="0 0 640 400">)", Vec2(640, 400)},
      {R"(<svg width="320" viewBox="0 0 640 400">)", Vec2(320, 200)},
      {R"(<svg width="10mm" height="5mm">)", std::nullopt},
      {R"(<svg xmlns="http://www.w3.org/2000/svg">)", std::nullopt},
      {R"(<svg viewBox="0 0 0 10">)", std::nullopt},
      {R"(<html><svg width="1" height="1"></html>)", std::nullopt},
      {R"(<svg width="64" height=)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Vec2> size = SvgNativeSize(c.svg);
    EXPECT_EQ(size.has_value(), c.size.has_value()) << c.svg;
    // Both must hold a value before they are dereferenced; a mismatch has already been reported
    // above.
    if (size && c.size) {
      EXPECT_EQ(*size, *c.size) << c.svg;
    }
  }
}

TEST(SpriteCatalog, PngNativeSizeFromItsHeader) {
  const std::optional<std::string> png = ReadFileBytes(kAssets + "/Sprites/photo.png");
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(PngNativeSize(*png), Vec2(3, 2));
  // In a PNG the width takes bytes 16 to 19 and the height 20 to 23, so 20 bytes end just before
  // the height.
  EXPECT_FALSE(PngNativeSize(png->substr(0, 20)).has_value());
  std::string renamed = *png;
  // The 8-byte signature and the 4-byte chunk length come first, so index 12 is the first letter
  // of the chunk type.
  renamed[12] = 'X';  // First chunk is no longer IHDR.
  EXPECT_FALSE(PngNativeSize(renamed).has_value());
  // The padding makes this text longer than a PNG's size fields need, so being short is not what
  // rules it out.
  EXPECT_FALSE(PngNativeSize("<svg width='1' height='1'/> padding padding").has_value());
}

TEST(SpriteCatalog, LooksUpSpritesAndTheirNativeSizes) {
  SpriteCatalog catalog;
  catalog.Load(kAssets, "Sprites/catalog.json");
  // The message after << is evaluated only when the check fails, so Errors()[0] is not read from
  // an empty list.
  EXPECT_TRUE(catalog.Errors().empty()) << catalog.Errors()[0].Text();
  struct Case {
    const char* id;
    SpriteKind kind;
    const char* source;
    Vec2 size;
  };
  // "bed" gets the default emoji size and "pen" its own. "room" and "small_room" share one file
  // but differ in size, so a size belongs to the entry and not to the file.
  const Case cases[] = {
      {"bed", SpriteKind::Emoji, "🛏️", SpriteCatalog::kEmojiSize},
      {"pen", SpriteKind::Emoji, "🖊️", Vec2(64, 32)},
      {"room", SpriteKind::Svg, "Sprites/room.svg", Vec2(640, 400)},
      {"box", SpriteKind::Svg, "Sprites/box.svg", Vec2(120, 80)},
      {"small_room", SpriteKind::Svg, "Sprites/room.svg", Vec2(320, 200)},
      {"photo", SpriteKind::Png, "Sprites/photo.png", Vec2(3, 2)},
  };
  // Together with the lookups below, this shows that the catalog holds these sprites and no
  // others.
  EXPECT_EQ(catalog.Size(), std::size(cases));
  for (const Case& c : cases) {
    const Sprite* sprite = catalog.Find(c.id);
    ASSERT_NE(sprite, nullptr) << c.id;
    EXPECT_EQ(sprite->id, c.id);
    EXPECT_EQ(sprite->kind, c.kind) << c.id;
    EXPECT_EQ(sprite->source, c.source) << c.id;
    EXPECT_EQ(sprite->nativeSize, c.size) << c.id;
    EXPECT_EQ(catalog.Get(c.id), sprite);  // The same object every time.
  }

  ScopedLogCapture log;
  // An unknown id gives null from Get, and an error that names the id.
  EXPECT_EQ(catalog.Get("ghost"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error, "\"ghost\""), 1u);
}

TEST(SpriteCatalog, BrokenEntriesAreLeftOutAndNamed) {
  struct Case {
    const char* entry;
    const char* message;
  };
  // The files named here exist, apart from none.svg, so the PNG and catalog.json cases fail on
  // their content. The "../" path leads to a real file too and is refused for leaving the folder.
  const Case cases[] = {
      {R"("x")", "expected an object"},
      {R"({})", "needs exactly one of"},
      {R"({"emoji": "🐔", "svg": "Sprites/box.svg"})", "needs exactly one of"},
      {R"({"emoji": ""})", "must be a non-empty string"},
      {R"({"emoji": "🐔", "size": [0, 5]})", "\"size\" must be [width, height]"},
      {R"({"emoji": "🐔", "colour": "red"})", "unknown key \"colour\""},
      {R"({"svg": "Sprites/none.svg"})", "cannot read \"Sprites/none.svg\""},
      {R"({"svg": "../templates/assets/Sprites/box.svg"})",
       "is not a path inside the assets folder"},
      {R"({"png": "Sprites/box.svg"})", "is not a PNG file"},
      {R"({"svg": "Sprites/catalog.json"})", "declares no width/height or viewBox"},
  };
  for (const Case& c : cases) {
    ScopedLogCapture log;
    SpriteCatalog catalog;
    // For the entry {} the text becomes {"fine": {"emoji": "🙂"}, "broken": {}}.
    catalog.LoadText(kAssets, "Sprites/catalog.json",
                     std::string(R"({"fine": {"emoji": "🙂"}, "broken": )") + c.entry + "}");
    ASSERT_EQ(catalog.Errors().size(), 1u) << c.entry;
    const AssetError& error = catalog.Errors()[0];
    EXPECT_EQ(error.file, "Sprites/catalog.json");
    EXPECT_NE(error.message.find("sprite \"broken\": "), std::string::npos) << error.Text();
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Text();
    EXPECT_EQ(catalog.Find("broken"), nullptr);
    EXPECT_NE(catalog.Find("fine"), nullptr);
    // Counted after the failed Find above, so it also shows that Find, unlike Get, logs nothing
    // for an unknown id.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
  }

  ScopedLogCapture log;
  // JSON that breaks off, JSON whose top level is an array, and a file that does not exist: three
  // errors in all and no sprites.
  SpriteCatalog notJson;
  notJson.LoadText(kAssets, "Sprites/catalog.json", "{\"a\": ");
  SpriteCatalog notObject;
  notObject.LoadText(kAssets, "Sprites/catalog.json", "[1, 2]");
  SpriteCatalog missing;
  missing.Load(kAssets, "Sprites/nowhere.json");
  EXPECT_EQ(notJson.Errors().size() + notObject.Errors().size() + missing.Errors().size(), 3u);
  EXPECT_EQ(notJson.Size() + notObject.Size() + missing.Size(), 0u);
}

TEST(SpriteCatalog, TheGamesCatalogLoadsCleanly) {
  ComponentRegistry registry;
  Resources resources(registry);
  // Every error becomes its own failure, so one run lists all the broken entries.
  for (const AssetError& error : resources.Sprites().Errors()) ADD_FAILURE() << error.Text();
}

}  // namespace
}  // namespace eng
