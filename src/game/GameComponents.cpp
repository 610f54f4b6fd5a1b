#include "game/GameComponents.h"

#include "game/GameManager.h"
#include "game/UIPlaySound.h"
#include "mission/MissionBase.h"
#include "platform/resources/ComponentRegistry.h"
#include "ui/PopBase.h"
#include "ui/UIRoot.h"
#include "ui/WindowBase.h"

namespace nudge {

void RegisterGameComponents(eng::ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  registry.Register<UIRoot>("UIRoot");
  registry.Register<UIPlaySound>("UIPlaySound");
  // The bases are concrete too: a window or mission whose own class is not built
  // yet, and any plain pop-up panel, use them directly.
  registry.Register<WindowBase>("WindowBase");
  registry.Register<MissionBase>("MissionBase");
  registry.Register<PopBase>("PopBase");
}

}  // namespace nudge
