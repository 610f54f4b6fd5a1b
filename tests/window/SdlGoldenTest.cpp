// Golden pictures of the SDL backend: what each kind of draw item looks like,
// drawn offscreen by the software renderer and compared with tests/golden/.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "SdlTestSupport.h"
#include "platform/core/Log.h"

namespace eng::test {
namespace {

constexpr unsigned kInk = 0x3A2E2A;
constexpr unsigned kPaperShade = 0xE3C796;

class SdlGolden : public ::testing::Test {
 protected:
  void Open(int width, int height, bool accelerated = false) {
    screen = {static_cast<float>(width), static_cast<float>(height)};
    backend = MakeOffscreen(width, height, accelerated);
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->ScreenPixels(), screen);
    AddBackdrop(list, screen);
  }
  // Draws the list into the build tree and checks it against the golden `name`.
  // Each test writes its own file (tests run in parallel), named after the
  // golden unless the renderer differs.
  void ExpectGolden(const std::string& name, GoldenTolerance tolerance = {},
                    const std::string& suffix = "") {
    const std::string path = OutputPath(name + suffix);
    ASSERT_TRUE(backend->SaveScreenshot(list, path));
    EXPECT_TRUE(MatchesGolden(path, name, tolerance));
  }

  Vec2 screen;
  std::unique_ptr<Backend> backend;
  DrawList list;
};

// Every language the game ships, and the tick its menus use.
const std::vector<std::string> kLanguageLines = {
    "叫醒他们！点击物品，放进背包。",
    "Wake them up! Tap things to pick them up.",
    "Weck sie auf! Tippe – Größe, Übung, Straße.",
    "Разбуди их! Нажми на предмет, чтобы взять.",
    "Réveille-les ! Touche les objets : élève, où.",
    "起こしてあげて！アイテムをタップしてね。",
    "깨워 주세요! 물건을 눌러 가방에 넣으세요.",
    "✓ Mission 1 ✓ 完成 ✓ Готово",
};

void AddLanguageScene(DrawList& list, Vec2 screen) {
  for (size_t i = 0; i < kLanguageLines.size(); ++i) {
    const float y = screen.y - 40.0f - 64.0f * static_cast<float>(i);
    AddText(list, kLanguageLines[i], {320, y}, {600, 56}, 28, TextAnchor::MiddleLeft, Hex(kInk));
  }
}

TEST_F(SdlGolden, TextInEveryLanguage) {
  Open(640, 560);
  AddLanguageScene(list, screen);
  ExpectGolden("text_languages");
}

TEST_F(SdlGolden, RichTextWrappingAndAlignment) {
  Open(640, 600);
  const std::string rich =
      "<b>Bold</b> <i>italic</i> <color=#E05A4B>red</color> <size=40>big</size> "
      "<color=#3F8F8B80>half teal</color> <b><i>both</i></b> <nope> stays";
  const std::string english = "The cat is asleep on the warm sofa and will not wake up.";
  const std::string chinese = "这只猫在温暖的沙发上睡着了，怎么叫也叫不醒。";
  const std::string japanese = "ねこはソファでぐっすり。「起きて！」と言っても、起きません。";
  const std::string korean = "고양이가 소파에서 자고 있어요. 깨워 주세요!";
  const std::string tinted = "Tinted blue, half faded";
  AddText(list, rich, {320, 560}, {620, 60}, 26, TextAnchor::MiddleCenter, Hex(kInk), true);
  // Boxes behind the wrapped labels show where each is aligned.
  const struct {
    const std::string* text;
    Vec2 centre;
    Vec2 size;
    TextAnchor anchor;
  } boxes[] = {
      {&english, {160, 420}, {260, 180}, TextAnchor::UpperLeft},
      {&chinese, {480, 420}, {260, 180}, TextAnchor::UpperRight},
      {&japanese, {160, 210}, {220, 200}, TextAnchor::MiddleCenter},
      {&korean, {480, 210}, {240, 200}, TextAnchor::LowerRight},
  };
  for (const auto& box : boxes) {
    AddSprite(list, nullptr, box.centre, box.size, Hex(kPaperShade));
    AddText(list, *box.text, box.centre, box.size, 26, box.anchor, Hex(kInk));
  }
  AddText(list, tinted, {320, 50}, {620, 50}, 30, TextAnchor::MiddleCenter, Hex(0x4A7BB7, 0.5f));
  ExpectGolden("text_rich_wrap");
}

// A 32 x 32 PNG written for the test: a two-colour checker with a clear corner.
std::string WriteCheckerPng() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 32; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < 32; ++x) {
      const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
      const Uint8 alpha = x < 8 && y < 8 ? 0 : 255;
      row[x] = dark ? SDL_MapRGBA(surface->format, 0x4A, 0x7B, 0xB7, alpha)
                    : SDL_MapRGBA(surface->format, 0xF4, 0xC2, 0x4F, alpha);
    }
  }
  const std::string path = OutputPath("checker-source");
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return path;
}

TEST_F(SdlGolden, EmojiSvgAndPngSprites) {
  Open(640, 480);
  const Sprite sleepy = MakeSprite("Sleepy", SpriteKind::Emoji, "😴", {136, 128});
  const Sprite cook = MakeSprite("Cook", SpriteKind::Emoji, "👨‍🍳", {136, 128});
  const Sprite sofa = MakeSprite("Sofa", SpriteKind::Svg, "Sofa.svg", {240, 140});
  const Sprite checker = MakeSprite("Checker", SpriteKind::Png, WriteCheckerPng(), {32, 32});
  AddSprite(list, &sleepy, {100, 390}, {136, 128});
  AddSprite(list, &sleepy, {230, 400}, {68, 64});
  AddSprite(list, &cook, {340, 390}, {136, 128});
  AddSprite(list, &checker, {520, 390}, {96, 96});
  AddSprite(list, &sofa, {140, 200}, {240, 140});
  AddSprite(list, &sofa, {450, 170}, {300, 175});
  AddSprite(list, &sofa, {120, 50}, {120, 70});
  ExpectGolden("sprites");
}

TEST_F(SdlGolden, RotatedScaledAndFadedSprites) {
  Open(640, 480);
  const Sprite sleepy = MakeSprite("Sleepy", SpriteKind::Emoji, "😴", {136, 128});
  const Sprite sofa = MakeSprite("Sofa", SpriteKind::Svg, "Sofa.svg", {240, 140});
  // Rotated 30° counter-clockwise, 1.5 times as large, half faded.
  AddSprite(list, &sleepy, {130, 340}, {136, 128}, Color::White().WithAlpha(0.5f), {0, 0, 30},
            {1.5f, 1.5f});
  // Falling over backwards (about X) and turning away (about Y).
  AddSprite(list, &sleepy, {330, 380}, {136, 128}, Color::White(), {60, 0, 0});
  AddSprite(list, &sleepy, {500, 380}, {136, 128}, Color::White(), {0, 60, 0});
  // A full turn clockwise past 360 and a mirror image.
  AddSprite(list, &sleepy, {330, 220}, {136, 128}, Color::White(), {0, 0, -380});
  AddSprite(list, &sleepy, {500, 220}, {136, 128}, Color::White(), {0, 0, 0}, {-1.0f, 1.0f});
  // A tinted, tilted, squashed sofa.
  AddSprite(list, &sofa, {200, 90}, {240, 140}, Hex(0xFFC8B0, 0.8f), {0, 0, -15}, {1.2f, 0.7f});
  AddSprite(list, nullptr, {500, 80}, {120, 60}, Hex(0x6AAE5B, 0.5f), {0, 0, 45});
  ExpectGolden("transforms");
}

void AddFillScene(DrawList& list) {
  const Sprite sleepy = MakeSprite("Sleepy", SpriteKind::Emoji, "😴", {136, 128});
  static const Sprite kSleepy = sleepy;
  const struct {
    FillMethod method;
    float amount;
    int origin;
    bool clockwise;
  } fills[] = {
      {FillMethod::Horizontal, 0.6f, 0, true},  {FillMethod::Horizontal, 0.6f, 1, true},
      {FillMethod::Vertical, 0.3f, 0, true},    {FillMethod::Vertical, 0.3f, 1, true},
      {FillMethod::Radial90, 0.5f, 0, true},    {FillMethod::Radial90, 0.7f, 2, false},
      {FillMethod::Radial180, 0.6f, 0, true},   {FillMethod::Radial180, 0.4f, 3, false},
      {FillMethod::Radial360, 0.3f, 0, true},   {FillMethod::Radial360, 0.65f, 2, false},
      {FillMethod::Radial360, 0.875f, 1, true}, {FillMethod::Radial360, 1.0f, 0, true},
  };
  for (int i = 0; i < 12; ++i) {
    const Vec2 centre{80.0f + 160.0f * static_cast<float>(i % 4),
                      560.0f - 140.0f * static_cast<float>(i / 4)};
    AddSprite(list, nullptr, centre, {120, 110}, Hex(kPaperShade));
    AddFill(list, nullptr, centre, {120, 110}, fills[i].method, fills[i].amount, fills[i].origin,
            fills[i].clockwise, Hex(0x3F8F8B));
  }
  // Fills cut the picture, not squeeze it.
  AddFill(list, &kSleepy, {160, 100}, {136, 128}, FillMethod::Radial360, 0.75f, 2, true);
  AddFill(list, &kSleepy, {480, 100}, {136, 128}, FillMethod::Horizontal, 0.5f, 0, true);
}

TEST_F(SdlGolden, FillMethods) {
  Open(640, 640);
  AddFillScene(list);
  ExpectGolden("fills");
}

TEST_F(SdlGolden, ClipMasks) {
  Open(640, 400);
  const Sprite room = MakeSprite("Room", SpriteKind::Svg, "Room.svg", {320, 568});
  const Sprite sleepy = MakeSprite("Sleepy", SpriteKind::Emoji, "😴", {136, 128});
  const std::string story =
      "A long story that runs out of its box: only what lies inside the mask shows.";
  DrawItem& roomItem = AddSprite(list, &room, {170, 200}, {320, 568});
  roomItem.clipped = true;
  roomItem.clip = {40, 60, 260, 280};
  DrawItem& face = AddSprite(list, &sleepy, {300, 330}, {136, 128}, Color::White(), {0, 0, 20});
  face.clipped = true;
  face.clip = {40, 60, 260, 280};
  AddSprite(list, nullptr, {480, 200}, {260, 160}, Hex(kPaperShade));
  DrawItem& text =
      AddText(list, story, {480, 200}, {300, 300}, 30, TextAnchor::MiddleCenter, Hex(kInk));
  text.clipped = true;
  text.clip = {350, 120, 260, 160};
  // An empty mask shows nothing.
  DrawItem& hidden = AddSprite(list, nullptr, {560, 60}, {60, 60}, Hex(0xE05A4B));
  hidden.clipped = true;
  hidden.clip = {540, 40, 0, 40};
  ExpectGolden("clip");
}

TEST_F(SdlGolden, TextureImageChangedPixelByPixel) {
  Open(640, 300);
  Texture texture(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      texture.SetPixel(x, y,
                       {static_cast<float>(x) / 15.0f, static_cast<float>(y) / 15.0f, 0.6f, 1.0f});
    }
  }
  texture.Apply();
  AddTexture(list, texture, {170, 150}, {256, 256});
  const std::string before = OutputPath("texture_before");
  ASSERT_TRUE(backend->SaveScreenshot(list, before));

  // A red diagonal and a hole in the bottom-left corner (row 0 is the bottom).
  for (int i = 0; i < 16; ++i) texture.SetPixel(i, i, Hex(0xE05A4B));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture.SetPixel(x, y, {0, 0, 0, 0});
  }
  texture.Apply();
  AddTexture(list, texture, {470, 150}, {128, 256});
  ExpectGolden("texture_pixels");

  // Pixels set without Apply are not shown yet.
  for (int x = 0; x < 16; ++x) texture.SetPixel(x, 8, Hex(0x4A7BB7));
  const std::string unapplied = OutputPath("texture_unapplied");
  ASSERT_TRUE(backend->SaveScreenshot(list, unapplied));
  EXPECT_TRUE(MatchesGolden(unapplied, "texture_pixels", {0, 0.0, false}));

  RgbaImage first;
  RgbaImage second;
  ASSERT_TRUE(LoadPng(before, first));
  ASSERT_TRUE(LoadPng(OutputPath("texture_pixels"), second));
  // The left image spans x 42..298 and rows 22..278; its bottom-left 64 x 64
  // pixels are the hole, which shows the paper behind it once applied.
  const uint8_t* was = first.At(74, 246);
  const uint8_t* now = second.At(74, 246);
  EXPECT_LT(was[1], 100);  // The gradient's dark bottom row.
  EXPECT_GT(now[1], 240);  // Paper.
}

// The accelerated renderer draws the same scenes as the software one, within
// the looser tolerance that different rasterisers need at the edges.
using SdlGpu = SdlGolden;
constexpr GoldenTolerance kAcceleratedTolerance{48, 0.01, false};

TEST_F(SdlGpu, AcceleratedFillsMatchSoftware) {
  Open(640, 640, true);
  AddFillScene(list);
  ExpectGolden("fills", kAcceleratedTolerance, "-gpu");
}

TEST_F(SdlGpu, AcceleratedTextMatchesSoftware) {
  Open(640, 560, true);
  AddLanguageScene(list, screen);
  ExpectGolden("text_languages", kAcceleratedTolerance, "-gpu");
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// Quarter turns must turn the picture, not only its outline: a quad that lands
// axis-aligned on the screen still carries its rotated texture coordinates.
struct QuarterTurn {
  float degrees;
  // Where the texture's bottom-left (red) quarter lands: 0 bottom-left,
  // 1 bottom-right, 2 top-right, 3 top-left.
  int redCorner;
};

class SdlQuarterTurns : public SdlGolden, public ::testing::WithParamInterface<QuarterTurn> {
 protected:
  // The 160-px square drawn at the centre of a 200-px picture shows red in the
  // expected corner (sampled 40 px in from each side; image rows run top down).
  void ExpectRedCorner(const std::string& path) {
    RgbaImage image;
    ASSERT_TRUE(LoadPng(path, image));
    const int xs[4] = {60, 140, 140, 60};
    const int ys[4] = {140, 140, 60, 60};
    const uint8_t* red = image.At(xs[GetParam().redCorner], ys[GetParam().redCorner]);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 80);
    EXPECT_LT(red[2], 80);
  }
};

TEST_P(SdlQuarterTurns, TurnThePicture) {
  Open(200, 200);
  Texture texture(2, 2);
  texture.SetPixel(0, 0, {1, 0, 0, 1});  // Bottom-left red.
  texture.SetPixel(1, 0, {0, 1, 0, 1});
  texture.SetPixel(0, 1, {0, 0, 1, 1});
  texture.SetPixel(1, 1, {1, 1, 1, 1});
  texture.Apply();
  DrawItem& item = AddTexture(list, texture, {100, 100}, {160, 160});
  item.toScreen = Place({100, 100}, {0, 0, GetParam().degrees});
  // Named by the angle: tests run in parallel and two angles share a corner.
  const std::string angle = std::to_string(static_cast<int>(GetParam().degrees));
  const std::string path = OutputPath("quarter_turn_" + angle);
  ASSERT_TRUE(backend->SaveScreenshot(list, path));
  ExpectRedCorner(path);
}

TEST_P(SdlQuarterTurns, TurnASpriteToo) {
  Open(200, 200);
  // The same four quarters as a picture file (its top row first).
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* top = reinterpret_cast<Uint32*>(surface->pixels);
  auto* bottom = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + surface->pitch);
  top[0] = SDL_MapRGBA(surface->format, 0, 0, 255, 255);
  top[1] = SDL_MapRGBA(surface->format, 255, 255, 255, 255);
  bottom[0] = SDL_MapRGBA(surface->format, 255, 0, 0, 255);
  bottom[1] = SDL_MapRGBA(surface->format, 0, 255, 0, 255);
  const std::string angle = std::to_string(static_cast<int>(GetParam().degrees));
  const std::string source = OutputPath("quarters-source-" + angle);
  IMG_SavePNG(surface, source.c_str());
  SDL_FreeSurface(surface);
  const Sprite quarters = MakeSprite("Quarters", SpriteKind::Png, source, {2, 2});
  AddSprite(list, &quarters, {100, 100}, {160, 160}, Color::White(), {0, 0, GetParam().degrees});
  const std::string path = OutputPath("quarter_turn_sprite_" + angle);
  ASSERT_TRUE(backend->SaveScreenshot(list, path));
  ExpectRedCorner(path);
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlQuarterTurns,
                         ::testing::Values(QuarterTurn{0, 0}, QuarterTurn{90, 1},
                                           QuarterTurn{180, 2}, QuarterTurn{-90, 3},
                                           QuarterTurn{270, 3}));

}  // namespace
}  // namespace eng::test
