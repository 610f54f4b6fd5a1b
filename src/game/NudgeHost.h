// The game as the app and the scenario driver see it: it registers the game's
// classes, builds the scene with its overlay, and answers the scripts' game-level
// targets, commands and checks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdScenario.h"
#include "platform/scenario/GameHost.h"
#include "platform/scene/Object.h"

namespace eng {
class Template;
}

namespace nudge {

class GameManager;

class NudgeHost final : public eng::GameHost {
 public:
  static constexpr const char* kSceneFile = "Scene/Main.json";
  static constexpr const char* kOverlayTemplate = "Prefabs/UIRoot";
  static constexpr const char* kDevConsoleTemplate = "Prefabs/DevConsole";
  static constexpr const char* kSettingsFile = "settings.json";

  NudgeHost();
  ~NudgeHost() override;

  std::string DefaultScene() const override { return kSceneFile; }
  void RegisterComponents(eng::ComponentRegistry& registry) override;
  bool Boot(eng::Engine& engine, const eng::GameBoot& boot) override;
  std::string ReadSettings(const std::string& dataDir) override;
  void Shutdown() override;

  eng::GameAnswer SearchLevels(const eng::TargetRef& target,
                               std::vector<eng::SearchLevel>& out) override;
  eng::GameAnswer FieldOwner(const eng::TargetRef& target, eng::Component*& owner) override;
  eng::GameAnswer FindNode(const eng::TargetRef& target, eng::Node*& node) override;
  eng::GameAnswer Command(const eng::ScriptCommand& command) override;
  eng::GameAnswer Check(const eng::ScriptCommand& command, bool& holds, std::string& got) override;

 private:
  const eng::Template* SceneTemplate(const eng::GameBoot& boot);
  // Missions beside a scene file from outside the assets folder, or null.
  eng::Resources* FixtureMissions(const eng::GameBoot& boot);
  eng::GameAnswer OutcomeCommand(const eng::ScriptCommand& command);

  std::map<std::string, std::unique_ptr<eng::Template>> m_Scenes;
  std::map<std::string, std::unique_ptr<eng::Resources>> m_FixtureRoots;
  eng::Handle<GameManager> m_Game;
  AdScenario m_Ads;
};

}  // namespace nudge
