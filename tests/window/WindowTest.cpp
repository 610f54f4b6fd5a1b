// A real window under a virtual X server: a small scene played for a few
// frames through the engine, with clicks, keys and screenshots arriving the way
// the desktop sends them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "GoldenImage.h"
#include "SdlTestSupport.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/scene/Button.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng::test {
namespace {

// Keeps the notifications in order of arrival, so a test can check their sequence as well as their
// number.
class PauseRecorder : public Component {
 public:
  const char* ClassName() const override { return "PauseRecorder"; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  std::vector<bool> pauses;
};

// SDL copies the event into its queue, so a local is enough. A failed ASSERT leaves only this
// helper; the calling test runs on.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// `point` is in window points with Y down, and fractions are cut off by the conversion to int.
void PushMouse(Uint32 type, Vec2 point) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(point.x);
  e.button.y = static_cast<int>(point.y);
  Push(e);
}

// Only the key code is filled in; the zeroed `repeat` field makes this a fresh press. A key stays
// down until a matching SDL_KEYUP is pushed.
void PushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  Push(e);
}

// Position and size are in canvas units. The component keeps the sprite pointer, so the sprite
// must outlive the node.
Node* AddImage(Node* parent, const char* name, const Sprite* sprite, Vec2 position, Vec2 size) {
  Node* node = parent->CreateChild(name);
  node->Rect().anchoredPosition = position;
  node->Rect().sizeDelta = size;
  node->AddComponent<Image>()->sprite = sprite;
  return node;
}

// The steps share one window and one scene and build on each other: the golden image needs the
// rotation from the first frames, and the click after the resize reuses the point worked out
// before it.
TEST(SdlWindow, PlaysAFixtureSceneInARealWindow) {
  ScopedLogCapture logs;
  TempFolder data("nudge-window-test");
  SdlBackendOptions options;
  options.width = 320;
  options.height = 568;
  options.assetsDir = NUDGE_WINDOW_FIXTURES_DIR;
  options.dataDir = data.Path().string();
  std::unique_ptr<Backend> backend = MakeSdlBackend(options);
  ASSERT_NE(backend, nullptr) << "no display: run under xvfb-run -a";
  ASSERT_EQ(backend->ScreenPixels(), Vec2(320, 568));

  EngineConfig config;
  config.screenSize = backend->ScreenPixels();
  Engine engine(config);
  // The engine is given a pointer into the backend, which is declared first and therefore
  // destroyed last.
  engine.SetTextMeasurer(&backend->Measurer());
  const Sprite room = MakeSprite("Room", SpriteKind::Svg, "Room.svg", {320, 568});
  const Sprite sofa = MakeSprite("Sofa", SpriteKind::Svg, "Sofa.svg", {240, 140});
  const Sprite sleepy = MakeSprite("Sleepy", SpriteKind::Emoji, "😴", {136, 128});
  Node* canvasNode = engine.GetScene().Root().CreateChild("Canvas");
  Canvas* canvas = canvasNode->AddComponent<Canvas>();
  auto* pause = canvasNode->AddComponent<PauseRecorder>();
  // The window shows 640 units across 320 pixels, half a pixel per unit, so 640 by 1136 units
  // cover it exactly.
  AddImage(canvasNode, "Room", &room, {0, 0}, {640, 1136});
  AddImage(canvasNode, "Sofa", &sofa, {0, -300}, {480, 280});
  Node* face = AddImage(canvasNode, "Face", &sleepy, {0, -120}, {272, 256});
  int clicks = 0;
  face->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
  Node* title = canvasNode->CreateChild("Title");
  title->Rect().anchoredPosition = {0, 440};
  title->Rect().sizeDelta = {600, 120};
  Text* label = title->AddComponent<Text>();
  label->text = "Wake them up! 叫醒他们 ✓";
  label->fontSize = 44;
  label->color = Hex(0x3A2E2A);

  DrawCollector collector;
  DrawList list;
  // Events are pumped before the engine steps, so that input counts in the same frame, and the
  // list is rebuilt before it is presented. The result turns false once a quit event is read.
  const auto frame = [&] {
    const bool running = backend->PumpEvents(engine);
    engine.Frame(1.0f / 60.0f);
    collector.Build(engine.GetScene(), list);
    backend->Present(list);
    return running;
  };
  // Six steps of 5 degrees leave the face turned by 30, which is how the golden image shows it.
  for (int i = 0; i < 6; ++i) {
    face->Rect().localEulerAngles.z += 5.0f;
    EXPECT_TRUE(frame());
  }
  EXPECT_GT(label->PreferredWidth(), 300.0f);  // Measured by the window's fonts.

  // A click on the face, in window points (Y down).
  const Vec2 centre = canvas->LocalPointToScreen(face->Rect(), {0, 0});
  // Canvas points have Y up, window points Y down. The face centre lies 60 pixels below the
  // middle, at 284 - 60 = 224 from the bottom, so the click goes to 568 - 224 = 344 from the top.
  const Vec2 point{centre.x, backend->ScreenPixels().y - centre.y};
  PushMouse(SDL_MOUSEBUTTONDOWN, point);
  frame();
  PushMouse(SDL_MOUSEBUTTONUP, point);
  frame();
  EXPECT_EQ(clicks, 1);

  // P pauses and resumes; a held arrow key tilts the device; F12 saves a screenshot.
  PushKey(SDL_KEYDOWN, SDLK_p);
  frame();
  // The first P has had a frame of its own; this one toggles back. Left gets no key-up, so it
  // stays held through the frames below.
  PushKey(SDL_KEYDOWN, SDLK_p);
  PushKey(SDL_KEYDOWN, SDLK_LEFT);
  PushKey(SDL_KEYDOWN, SDLK_F12);
  for (int i = 0; i < 4; ++i) {
    SDL_Delay(5);
    frame();
  }
  // Comparing the whole vector also catches a repeated or stray notification.
  EXPECT_EQ(pause->pauses, (std::vector<bool>{true, false}));
  EXPECT_LT(engine.GetInput().Acceleration().x, 0.0f);
  int screenshots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
    if (entry.path().extension() == ".png") ++screenshots;
  }
  // One press must give one file, although four frames ran after it.
  EXPECT_EQ(screenshots, 1);

  const std::string path = OutputPath("window_scene");
  // `list` still holds the last frame built, so the screenshot shows that same scene.
  ASSERT_TRUE(backend->SaveScreenshot(list, path));
  EXPECT_TRUE(MatchesGolden(path, "window_scene", {48, 0.01}));

  // Wider than the portrait reference: the game keeps its width and sits between
  // bars; taller: the height grows. Clicks follow the game's area.
  SDL_Window* window = nullptr;
  // The backend is not asked for its window; SDL numbers windows from 1 and returns null for an
  // unused id, so a short search finds it.
  for (Uint32 id = 1; id < 16 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 900, 568);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(backend->ScreenPixels(), Vec2(320, 568));
  EXPECT_EQ(engine.Config().screenSize, Vec2(320, 568));
  // The game stays 320 wide in a 900-wide window, leaving bars of (900 - 320) / 2 = 290 on each
  // side. The height is unchanged, so only x shifts.
  PushMouse(SDL_MOUSEBUTTONDOWN, {point.x + 290.0f, point.y});
  frame();
  PushMouse(SDL_MOUSEBUTTONUP, {point.x + 290.0f, point.y});
  frame();
  EXPECT_EQ(clicks, 2);
  SDL_SetWindowSize(window, 320, 700);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(backend->ScreenPixels(), Vec2(320, 700));
  EXPECT_EQ(engine.Config().screenSize, Vec2(320, 700));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(frame());
  // The capture was declared first, so these counts cover backend creation and every frame.
  EXPECT_EQ(logs.Count(LogType::Error), 0u);
  EXPECT_EQ(logs.Count(LogType::Warning), 0u);
}

}  // namespace
}  // namespace eng::test
