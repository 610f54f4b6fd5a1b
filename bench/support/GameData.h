// The game's component registry and assets, loaded once per benchmark program
// (templates parse once, as in a run of the game).
#pragma once

#include <memory>

#include "game/NudgeHost.h"
#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/EngineComponents.h"
#include "platform/resources/Resources.h"

namespace bench {

struct GameData {
  eng::ComponentRegistry registry;
  std::unique_ptr<eng::Resources> resources;

  GameData() {
    // Only problems reach the terminal: a benchmark's own output is its figures.
    eng::GetLogger().SetEchoLevel(eng::LogType::Error);
    eng::RegisterEngineComponents(registry);
    nudge::NudgeHost().RegisterComponents(registry);
    resources = std::make_unique<eng::Resources>(registry);
  }
  static GameData& Get() {
    static GameData data;
    return data;
  }
};

}  // namespace bench
