// The `nudge` program: reads the command line, picks a backend, boots the game
// (or a bare scene template when the program has no game) and runs it: in a
// window, under a scenario script, under the monkey, or headless for a second.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/scenario/ScenarioApp.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/DrawList.h"

namespace eng {
class Backend;
class Engine;
class GameHost;
class ComponentRegistry;
class Resources;
class Template;
}  // namespace eng

namespace nudge {

// What a program built on the app adds: its game (the fixture program brings a
// stand-in) and where its assets are.
struct AppHooks {
  // Creates the game; unset when the program has none.
  std::function<std::unique_ptr<eng::GameHost>()> makeGame;
  // The assets folder; empty for the source tree's.
  std::string assetsRoot;
};

// Runs the program; returns its exit status.
int RunApp(int argc, char** argv, const AppHooks& hooks);

// One run: the backend, the game and the engine of the current life.
class App final : public eng::ScenarioApp {
 public:
  struct Setup {
    AppOptions options;
    std::unique_ptr<eng::Backend> backend;
    bool fixedStep = true;  // Fixed 1/60 s frames instead of measured ones.
    std::unique_ptr<eng::GameHost> game;
    eng::Resources* resources = nullptr;
    std::filesystem::path dataDir;  // Empty: the store lives in memory only.
    std::string sceneFile;
  };

  explicit App(Setup setup);
  ~App() override;

  // Starts a life: a new engine on the store in the data folder, the game (or
  // the scene template) booted and its first frame run. False, logged, when it
  // cannot start.
  bool Boot();
  // Ends the current life.
  void Shutdown();

  eng::Engine& GetEngine() override { return *m_Engine; }
  eng::GameHost* Game() override { return m_Setup.game.get(); }
  const eng::ComponentRegistry& Registry() const override;
  void StepFrame() override;
  bool Restart() override;
  bool SaveScreenshot(const std::string& path, const std::optional<eng::Vec2>& mark) override;

  // Frames until the backend reports that the player quit.
  int RunUntilQuit();

 private:
  bool BootScene();
  bool BootBareScene();
  // The scene and, above it, the immediate-mode GUI.
  void BuildDrawList();

  Setup m_Setup;
  std::unique_ptr<eng::Engine> m_Engine;
  std::unique_ptr<eng::Template> m_SceneTemplate;
  eng::DrawCollector m_Collector;
  eng::DrawList m_DrawList;
  double m_LastFrameTime = 0.0;
  bool m_WipeStore = false;
};

}  // namespace nudge
