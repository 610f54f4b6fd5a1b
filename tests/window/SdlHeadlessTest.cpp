// The backend on a machine with no display and no sound card (as in CI): it
// draws on SDL's offscreen driver and plays silent, with at most the one
// warning about the sound.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GoldenImage.h"
#include "SdlTestSupport.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng::test {
namespace {

TEST(SdlHeadless, RunsWithoutDisplayOrSoundCard) {
  ScopedLogCapture logs;
  // Must come before the audio device and the backend are made, so that SDL finds no display
  // server to connect to. The change lasts for the rest of the process.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Services services;
  services.audio = MakeSdlAudio();
  services.urls = MakeSdlUrlOpener();
  std::unique_ptr<Backend> backend = MakeOffscreen(320, 568);
  ASSERT_NE(backend, nullptr);
  EngineConfig config;
  config.screenSize = backend->ScreenPixels();
  Engine engine(config, std::move(services));
  // The engine is given the address of the backend's measurer. Locals are destroyed in reverse
  // order, so the backend, declared first, outlives the engine.
  engine.SetTextMeasurer(&backend->Measurer());
  EXPECT_TRUE(
      engine.Audio().LoadClip("BGM", std::string(NUDGE_SOURCE_DIR) + "/assets/Sounds/BGM.ogg"));
  engine.Audio().PlayMusic("BGM", true);

  Node* canvasNode = engine.GetScene().Root().CreateChild("Canvas");
  canvasNode->AddComponent<Canvas>();
  Node* title = canvasNode->CreateChild("Title");
  title->Rect().sizeDelta = {600, 200};
  title->AddComponent<Text>()->text = "Доброе утро! おはよう! 早上好! 좋은 아침!";
  DrawCollector collector;
  DrawList list;
  // One frame in its working order: events reach the engine, the engine steps 1/60 s, the scene is
  // collected into the list, and the list is shown.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(backend->PumpEvents(engine));
    engine.Frame(1.0f / 60.0f);
    collector.Build(engine.GetScene(), list);
    backend->Present(list);
  }
  // The list still holds the fifth frame, so the screenshot draws that frame again.
  EXPECT_TRUE(backend->SaveScreenshot(list, OutputPath("headless")));
  EXPECT_TRUE(engine.Audio().IsMusicPlaying());
  EXPECT_EQ(logs.Count(LogType::Error), 0u);
  EXPECT_LE(logs.Count(LogType::Warning), 1u);
}

TEST(SdlHeadless, AScreenshotIntoAMissingFolderFailsWithALoggedError) {
  ScopedLogCapture logs;
  std::unique_ptr<Backend> backend = MakeOffscreen(64, 64);
  ASSERT_NE(backend, nullptr);
  DrawList list;
  AddBackdrop(list, {64, 64});
  // Nothing creates the folder, so the file cannot be written. The caller learns of it from the
  // false result, and the log gets one error.
  EXPECT_FALSE(backend->SaveScreenshot(list, OutputPath("no-such-folder/shot")));
  EXPECT_EQ(logs.Count(LogType::Error, "Screenshot"), 1u);
}

TEST(SdlHeadless, MissingPicturesAreLoggedOnceAndDrawNothing) {
  ScopedLogCapture logs;
  std::unique_ptr<Backend> backend = MakeOffscreen(64, 64);
  ASSERT_NE(backend, nullptr);
  // Two ways to fail: this file does not exist, while the next one exists but holds no picture.
  const Sprite missing = MakeSprite("Gone", SpriteKind::Svg, "Sprites/Gone.svg", {10, 10});
  const std::string broken = OutputPath("broken").append(".svg");
  std::FILE* file = std::fopen(broken.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("this is not a picture", file);
  std::fclose(file);
  const Sprite garbage = MakeSprite("Broken", SpriteKind::Svg, broken, {10, 10});
  DrawList list;
  AddBackdrop(list, {64, 64}, Color::White());
  AddSprite(list, &missing, {32, 32}, {60, 60});
  AddSprite(list, &garbage, {32, 32}, {60, 60});
  // With the screenshot below, the list is drawn four times, yet each sprite may log one error: a
  // failed load must be remembered and not tried again.
  for (int i = 0; i < 3; ++i) backend->Present(list);
  const std::string path = OutputPath("missing-pictures");
  ASSERT_TRUE(backend->SaveScreenshot(list, path));
  EXPECT_EQ(logs.Count(LogType::Error, "'Gone'"), 1u);
  EXPECT_EQ(logs.Count(LogType::Error, "'Broken'"), 1u);
  RgbaImage image;
  ASSERT_TRUE(LoadPng(path, image));
  // The centre lies inside both 60 x 60 sprites, so anything they drew there could show up in this
  // pixel.
  EXPECT_EQ(image.At(32, 32)[0], 255);  // Only the white backdrop.
}

}  // namespace
}  // namespace eng::test
