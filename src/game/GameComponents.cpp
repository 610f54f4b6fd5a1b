#include "game/GameComponents.h"

#include "game/GameManager.h"
#include "game/UIPlaySound.h"
#include "mission/MissionBase.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/TipColumn.h"
#include "screens/Window_BackUI.h"
#include "screens/Window_Menu.h"
#include "screens/Window_MissionStart.h"
#include "screens/Window_Start.h"
#include "screens/Window_Tips.h"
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
  // The screens.
  registry.Register<Window_Start>("Window_Start");
  registry.Register<Window_MissionStart>("Window_MissionStart");
  registry.Register<Window_BackUI>("Window_BackUI");
  registry.Register<Window_Menu>("Window_Menu");
  registry.Register<Window_Tips>("Window_Tips");
  registry.Register<TipColumn>("TipColumn");
}

}  // namespace nudge
