#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/Backends.h"
#include "app/SceneFile.h"
#include "platform/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/EngineComponents.h"
#include "platform/resources/Files.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplateCheck.h"
#include "platform/scenario/GameHost.h"
#include "platform/scenario/LogCapture.h"
#include "platform/scenario/Monkey.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/scenario/ScenarioScript.h"
#include "platform/scene/Scene.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/FileStore.h"

namespace nudge {

namespace {

namespace fs = std::filesystem;

constexpr int kUsageError = 2;
constexpr int kCrashed = 3;
// A headless run without a script plays this long, as a start-up check.
constexpr int kHeadlessCheckFrames = 60;
// The game's scene, inside the assets folder.
constexpr const char* kDefaultScene = "Scene/Main.json";

// Reads and parses the whole script before anything boots; false (printed) when
// it cannot be read or has a script error.
bool ReadScript(const std::string& file, eng::ParsedScript& script) {
  const std::optional<std::string> text = eng::ReadFileBytes(file);
  if (!text) {
    std::printf("%s: error: cannot read the script\n", file.c_str());
    return false;
  }
  eng::ScriptError error;
  if (eng::ParseScenario(*text, script, error)) return true;
  std::printf("%s:%d: error: %s\n", file.c_str(), error.line, error.message.c_str());
  return false;
}

// The log of this run goes to nudge.log in the data folder; the previous run's is kept
// beside it as nudge-previous.log, so a file never grows from run to run.
void KeepLogFile(const fs::path& dataDir) {
  if (dataDir.empty()) return;
  const fs::path current = dataDir / "nudge.log";
  std::error_code error;
  if (fs::exists(current, error)) fs::rename(current, dataDir / "nudge-previous.log", error);
  if (!eng::GetLogger().SetFile(current.string())) {
    eng::Log::Warning("The log cannot be written to " + current.string());
  }
}

// The device language from the locale, as a BCP 47 tag ("de_DE.UTF-8" → "de-DE").
std::string DeviceLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string tag(value);
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return "en";
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
  }
  return "en";
}

// The scene file the run plays on: --scene, else the script's `# scene:` line
// (relative to the script), else the game's own.
std::string ChooseScene(const AppOptions& options, const eng::ParsedScript& script,
                        const eng::GameHost* game, const std::string& assetsRoot, bool& named) {
  named = true;
  if (!options.scene.empty()) return options.scene;
  if (!script.scene.empty())
    return (fs::path(options.script).parent_path() / script.scene).string();
  named = false;
  return (fs::path(assetsRoot) / (game != nullptr ? game->DefaultScene() : kDefaultScene)).string();
}

int Run(const AppOptions& options, const AppHooks& hooks) {
  if (options.Scripted() && !options.dev) eng::GetLogger().SetEchoLevel(eng::LogType::Warning);

  std::unique_ptr<eng::GameHost> game = hooks.makeGame ? hooks.makeGame() : nullptr;
  eng::ComponentRegistry registry;
  eng::RegisterEngineComponents(registry);
  if (game != nullptr) game->RegisterComponents(registry);

  eng::ParsedScript script;
  if (!options.script.empty() && !ReadScript(options.script, script)) return kUsageError;

  const std::string assetsRoot =
      hooks.assetsRoot.empty() ? eng::Resources::DefaultRoot() : hooks.assetsRoot;
  bool named = false;
  const std::string scene = ChooseScene(options, script, game.get(), assetsRoot, named);
  if (!options.checkAssets && !fs::exists(scene)) {
    if (named) {
      std::fprintf(stderr, "nudge: no scene template '%s'\n", scene.c_str());
      return kUsageError;
    }
    const char* what =
        "nudge: this build has no game scene yet (%s is missing); "
        "name a scene template with --scene FILE\n";
    if (!options.script.empty()) {
      std::printf(
          "%s: error: this build has no game scene yet (%s is missing); name one with "
          "--scene FILE or a '# scene: FILE' line\n",
          options.script.c_str(), scene.c_str());
      return kUsageError;
    }
    if (options.monkey > 0) {
      std::fprintf(stderr, what, scene.c_str());
      return kUsageError;
    }
    std::printf(what, scene.c_str());
    return 0;
  }

  eng::Resources resources(registry, assetsRoot);
  if (options.checkAssets) {
    const eng::TemplateCheckReport report = eng::CheckTemplates(resources);
    std::printf("checked %zu templates: %zu problem(s)\n", report.templates.size(),
                report.errors.size());
    return report.Ok() ? 0 : 1;
  }

  std::optional<eng::TempFolder> scratch;
  fs::path dataDir;
  if (!options.dataDir.empty()) {
    dataDir = eng::UserDataDir(options.dataDir);
    if (dataDir.empty()) {
      std::fprintf(stderr, "nudge: cannot use '%s' as the data folder\n", options.dataDir.c_str());
      return kUsageError;
    }
  } else if (options.Scripted()) {
    scratch.emplace("nudge-run");
    dataDir = scratch->Path();
  } else {
    dataDir = eng::UserDataDir();
  }

  AppOptions effective = options;
  // The player's settings file; scripted runs keep the built-in settings. The
  // language: --lang, else the settings file's, else the device's.
  const std::string settingsLanguage =
      game && !options.Scripted() ? game->ReadSettings(dataDir.string()) : std::string();
  if (effective.language.empty()) effective.language = settingsLanguage;
  if (effective.language.empty()) effective.language = options.Scripted() ? "en" : DeviceLanguage();

  BackendChoice choice = MakeBackend(effective, assetsRoot);
  if (!choice.note.empty()) eng::Log::Info(choice.note);

  App::Setup setup;
  setup.options = effective;
  setup.backend = std::move(choice.backend);
  setup.fixedStep = choice.headless || options.Scripted();
  setup.game = std::move(game);
  setup.resources = &resources;
  setup.dataDir = dataDir;
  KeepLogFile(dataDir);
  setup.sceneFile = scene;

  // The capture starts before the first boot: `expect log` sees start-up too.
  eng::LogCapture capture;
  App app(std::move(setup));
  if (!app.Boot()) {
    if (!options.script.empty()) {
      std::printf("%s: error: the game did not start (see the log)\n", options.script.c_str());
      return kUsageError;
    }
    std::fprintf(stderr, "nudge: the game did not start\n");
    return 1;
  }

  if (!options.script.empty()) {
    eng::ScenarioRunner runner(app, capture, stdout);
    return runner.Run(script, options.script);
  }
  if (options.monkey > 0) {
    eng::Monkey monkey(app, capture, options.seed, stdout);
    return monkey.Run(options.monkey);
  }
  if (choice.headless) {
    for (int i = 0; i < kHeadlessCheckFrames; ++i) app.StepFrame();
    const size_t problems = capture.ProblemCount();
    std::printf("nudge: headless run of %d frames, %zu problem(s) logged\n", kHeadlessCheckFrames,
                problems);
    return problems == 0 ? 0 : 1;
  }
  return app.RunUntilQuit();
}

// The tap ring of the hint pictures, centred on a screen point. Without its
// sprite (a program whose catalog lacks it) a plain square frame stands in.
constexpr const char* kTapMarkSprite = "ui_tap_mark";
constexpr float kTapMarkPixels = 90.0f;

void AppendTapMark(eng::DrawList& list, const eng::Sprite* ring, eng::Vec2 at) {
  const float half = kTapMarkPixels * 0.5f;
  const eng::Affine2 toScreen{1, 0, 0, 1, at.x, at.y};
  if (ring != nullptr) {
    eng::DrawItem& item = list.Add();
    item.toScreen = toScreen;
    item.local = {-half, -half, kTapMarkPixels, kTapMarkPixels};
    item.sprite = ring;
    return;
  }
  const auto frame = [&](float outer, float thickness, eng::Color color) {
    const eng::Rect sides[] = {{-outer, -outer, 2 * outer, thickness},
                               {-outer, outer - thickness, 2 * outer, thickness},
                               {-outer, -outer, thickness, 2 * outer},
                               {outer - thickness, -outer, thickness, 2 * outer}};
    for (const eng::Rect& side : sides) {
      eng::DrawItem& item = list.Add();
      item.toScreen = toScreen;
      item.local = side;
      item.color = color;
    }
  };
  frame(half, 16.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  frame(half - 4.0f, 8.0f, {1.0f, 0.55f, 0.1f, 1.0f});
}

}  // namespace

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  AppOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "nudge: %s\n\n%s", error.c_str(), UsageText());
    return kUsageError;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  try {
    return Run(options, hooks);
  } catch (const std::exception& e) {
    // Nothing should get here; the run ends, and says so, rather than pretend to pass.
    eng::Log::Exception(std::string("Unhandled exception: ") + e.what());
    return kCrashed;
  }
}

App::App(Setup setup) : m_Setup(std::move(setup)), m_WipeStore(m_Setup.options.fresh) {}

App::~App() { Shutdown(); }

const eng::ComponentRegistry& App::Registry() const { return m_Setup.resources->Registry(); }

bool App::Boot() {
  eng::EngineConfig config;
  config.screenSize = m_Setup.backend->ScreenPixels();
  config.seed = m_Setup.options.seed;
  config.language = m_Setup.options.language;

  eng::Services services;
  if (m_Setup.fixedStep) {
    // Recording stand-ins for everything but the store, so checks can read them back.
    services.store = std::make_unique<eng::FileStore>(
        m_Setup.dataDir.empty() ? fs::path() : m_Setup.dataDir / eng::kStoreFileName);
  } else {
    services = eng::MakeDesktopServices(m_Setup.dataDir);
    AddWindowServices(services);
  }

  m_Engine = std::make_unique<eng::Engine>(config, std::move(services));
  m_Engine->SetTextMeasurer(&m_Setup.backend->Measurer());
  eng::GetRandom().Seed(config.seed);
  m_LastFrameTime = m_Setup.backend->Now();
  if (m_WipeStore) {
    m_Engine->GetStore().DeleteAll();
    m_WipeStore = false;
  }

  if (!BootScene()) return false;
  // The first frame runs the start-up steps (the first screen opens in it), so
  // a script's first line sees the game as a player's first look would.
  StepFrame();
  return true;
}

bool App::BootScene() {
  if (m_Setup.game == nullptr) return BootBareScene();
  eng::GameBoot boot;
  boot.resources = m_Setup.resources;
  boot.sceneFile = m_Setup.sceneFile;
  boot.scripted = m_Setup.options.Scripted();
  boot.dev = m_Setup.options.dev;
  return m_Setup.game->Boot(*m_Engine, boot);
}

bool App::BootBareScene() {
  if (m_SceneTemplate == nullptr) {
    m_SceneTemplate = ReadSceneTemplate(*m_Setup.resources, m_Setup.sceneFile);
    if (m_SceneTemplate == nullptr) return false;
  }
  return m_Setup.resources->Instantiate(*m_SceneTemplate, m_Engine->GetScene().Root()) != nullptr;
}

void App::Shutdown() {
  if (m_Engine == nullptr) return;
  if (m_Setup.game != nullptr) m_Setup.game->Shutdown();
  m_Engine.reset();
}

bool App::Restart() {
  Shutdown();
  return Boot();
}

void App::StepFrame() {
  float delta = 1.0f / 60.0f;
  if (!m_Setup.fixedStep) {
    const double now = m_Setup.backend->Now();
    // A long stall (a debugger, a suspended laptop) must not throw the game ahead.
    delta = static_cast<float>(std::clamp(now - m_LastFrameTime, 0.0, 0.1));
    m_LastFrameTime = now;
  }
  m_Engine->Frame(delta);
  BuildDrawList();
  m_Setup.backend->Present(m_DrawList);
}

void App::BuildDrawList() {
  m_Collector.Build(m_Engine->GetScene(), m_DrawList);
  // The immediate-mode GUI (the developer console) draws above the scene.
  m_Engine->GetGui().AppendTo(m_DrawList);
}

bool App::SaveScreenshot(const std::string& path, const std::optional<eng::Vec2>& mark) {
  BuildDrawList();
  if (mark) AppendTapMark(m_DrawList, m_Setup.resources->Sprites().Find(kTapMarkSprite), *mark);
  return m_Setup.backend->SaveScreenshot(m_DrawList, path);
}

int App::RunUntilQuit() {
  while (m_Setup.backend->PumpEvents(*m_Engine)) StepFrame();
  return 0;
}

}  // namespace nudge
