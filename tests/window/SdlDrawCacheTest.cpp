// What the renderer keeps between frames: an unchanged label is rasterised
// once, a texture image is uploaded when applied, and a steady frame allocates
// nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SdlTestSupport.h"
#include "platform/backend/sdl/DrawListRenderer.h"
#include "platform/backend/sdl/TextSystem.h"

namespace {
// Set to zero by constant initialisation, so allocations made while other static objects are being
// built are counted too.
std::atomic<long> gAllocations{0};
}  // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t size) {
  // Only C++ new passes here; a library that calls malloc directly is not counted. The array form
  // forwards to this one, so a new[] adds one, not two.
  ++gAllocations;
  // malloc(0) may return null, which would look like running out of memory, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// The replaced forms of new take their memory from malloc, so these must hand it to free. Change
// the two groups together.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace eng::sdl {
namespace {

// Draws into a surface in memory, so no window is needed. The list is not cleared between frames:
// each Draw sees the same items plus whatever the test changed since.
class SdlDrawCache : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    text = std::make_unique<TextSystem>("en");
    drawer = std::make_unique<DrawListRenderer>(renderer, *text, NUDGE_WINDOW_FIXTURES_DIR);
  }
  void TearDown() override {
    // Runs SetUp backwards: the drawer was built from the text system and the renderer, and the
    // renderer draws into the surface, so each goes before what it was built on.
    drawer.reset();
    text.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw() { drawer->Draw(list, 480); }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<TextSystem> text;
  std::unique_ptr<DrawListRenderer> drawer;
  DrawList list;
};

TEST_F(SdlDrawCache, LabelsAreRasterisedOnlyWhenWhatTheyShowChanges) {
  std::string plain = "Wake up!";
  const std::string rich = "<b>Tap</b> <color=#E05A4B>me</color>";
  const std::string cjk = "起きて";
  test::AddText(list, plain, {320, 400}, {400, 60}, 28);
  test::AddText(list, rich, {320, 300}, {400, 60}, 28, TextAnchor::MiddleCenter, Color::Black(),
                true);
  test::AddText(list, cjk, {320, 200}, {400, 60}, 28);
  DrawItem& plainItem = list.Item(0);
  DrawItem& richItem = list.Item(1);
  Draw();
  Draw();
  // The counter runs on through the test. Two frames of three labels give 3, not 6, because the
  // second frame reuses the first one's textures.
  EXPECT_EQ(drawer->LabelsRasterised(), 3u);

  // Fading and recolouring plain text only tints its texture.
  plainItem.color = {0.2f, 0.4f, 0.9f, 0.3f};
  // Only the alpha of the rich label changes; its black stays, so this is a fade and not a new
  // colour.
  richItem.color.a = 0.5f;
  Draw();
  EXPECT_EQ(drawer->LabelsRasterised(), 3u);
  // Rich text bakes its colours in, so a new colour draws it again; so does new text.
  richItem.color = {1.0f, 0.0f, 0.0f, 0.5f};
  plain = "Wake up now!";
  plainItem.text = &plain;
  Draw();
  // 3 + 2: one for the rich label's new colour, one for the plain label's new text. The third
  // label is reused.
  EXPECT_EQ(drawer->LabelsRasterised(), 5u);
  // Moving, rotating or scaling a label reuses its texture.
  list.Item(2).toScreen = test::Place({100, 100}, {0, 0, 30}, {2, 2});
  Draw();
  EXPECT_EQ(drawer->LabelsRasterised(), 5u);
}

TEST_F(SdlDrawCache, TextureImagesUploadWhenApplied) {
  Texture texture(8, 8);
  test::AddTexture(list, texture, {320, 240}, {64, 64});
  Draw();
  Draw();
  EXPECT_EQ(drawer->TextureUploads(), 1u);
  texture.SetPixel(1, 1, Color::White());
  Draw();
  EXPECT_EQ(drawer->TextureUploads(), 1u);
  texture.Apply();
  Draw();
  Draw();
  EXPECT_EQ(drawer->TextureUploads(), 2u);
}

TEST_F(SdlDrawCache, ASteadyFrameAllocatesNothing) {
  const Sprite sleepy = test::MakeSprite("Sleepy", SpriteKind::Emoji, "😴", {136, 128});
  const Sprite sofa = test::MakeSprite("Sofa", SpriteKind::Svg, "Sofa.svg", {240, 140});
  const std::string label = "Нажми, чтобы взять · 点击 · <b>Tap</b>";
  Texture texture(16, 16);
  test::AddBackdrop(list, {640, 480});
  test::AddSprite(list, &sofa, {200, 200}, {240, 140});
  test::AddSprite(list, &sleepy, {400, 300}, {136, 128}, Color::White(), {0, 0, 20});
  test::AddFill(list, &sleepy, {500, 100}, {136, 128}, FillMethod::Radial360, 0.4f, 2, true);
  test::AddText(list, label, {320, 420}, {600, 60}, 26, TextAnchor::MiddleCenter, Color::Black(),
                true);
  // Must directly follow AddText, as it picks the last item. The label's box spans x 20 to 620 and
  // the mask ends at 300, so the text really is cut.
  list.Item(list.Size() - 1).clipped = true;
  list.Item(list.Size() - 1).clip = {0, 400, 300, 60};
  test::AddTexture(list, texture, {80, 80}, {64, 64});
  const auto frame = [&] {
    text->Measure(label, {26, true, 1.0f}, 600.0f);
    Draw();
    text->EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame();  // Warm: caches and scratch space have grown.
  const long before = gAllocations.load();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
}  // namespace eng::sdl
