/*
 * Ties each of the game's component classes to the text name under which templates ask for it.
 * NudgeHost::RegisterComponents forwards to this one function and passes on the registry to fill.
 * The managers that GameManager::AddManagers puts on the root object are not listed, because code
 * adds them by type and needs no name for them.
 */
#include "game/GameComponents.h"

#include "game/GameManager.h"
#include "game/UIPlaySound.h"
#include "mission/BagItem.h"
#include "mission/BagPopBase.h"
#include "mission/BagScroller.h"
#include "mission/GetItem.h"
#include "mission/MissionBase.h"
#include "mission/Window_Bag.h"
#include "missions/Mission1.h"
#include "missions/Mission2.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/TipColumn.h"
#include "screens/Window_BackUI.h"
#include "screens/Window_Cry.h"
#include "screens/Window_Dance.h"
#include "screens/Window_GirlSleep.h"
#include "screens/Window_Menu.h"
#include "screens/Window_MissionStart.h"
#include "screens/Window_RectBanner.h"
#include "screens/Window_Start.h"
#include "screens/Window_Tips.h"
#include "screens/Window_WakeUp.h"
#include "devtools/ConsoleKey.h"
#include "devtools/LogToScreen.h"
#include "ui/PopBase.h"
#include "ui/UIRoot.h"
#include "ui/WindowBase.h"

namespace nudge {

// The string, not the C++ class name, is what a template has to match, so a class can be renamed
// freely while a changed string breaks the templates that use it.
void RegisterGameComponents(eng::ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  registry.Register<UIRoot>("UIRoot");
  registry.Register<UIPlaySound>("UIPlaySound");
  registry.Register<LogToScreen>("LogToScreen");
  registry.Register<ConsoleKey>("ConsoleKey");
  // The bases are concrete too: a window or mission whose own class is not built
  // yet, and any plain pop-up panel, use them directly.
  registry.Register<WindowBase>("WindowBase");
  registry.Register<MissionBase>("MissionBase");
  registry.Register<PopBase>("PopBase");
  registry.Register<Window_Bag>("Window_Bag");
  registry.Register<BagItem>("BagItem");
  registry.Register<BagScroller>("BagScroller");
  registry.Register<BagPopBase>("BagPopBase");
  // Item targets in scripts are found by searching the mission's nodes for this type, so a pick-up
  // of another class would not be seen by them.
  registry.Register<GetItem>("GetItem");
  registry.Register<Window_WakeUp>("Window_WakeUp");
  registry.Register<Window_Dance>("Window_Dance");
  registry.Register<Window_Cry>("Window_Cry");
  registry.Register<Window_GirlSleep>("Window_GirlSleep");
  registry.Register<Window_RectBanner>("Window_RectBanner");
  // MissionName runs to Mission20, and a mission with no class of its own in this list can use
  // MissionBase.
  registry.Register<Mission1>("Mission1");
  registry.Register<Mission2>("Mission2");
  // The screens.
  registry.Register<Window_Start>("Window_Start");
  registry.Register<Window_MissionStart>("Window_MissionStart");
  registry.Register<Window_BackUI>("Window_BackUI");
  registry.Register<Window_Menu>("Window_Menu");
  registry.Register<Window_Tips>("Window_Tips");
  registry.Register<TipColumn>("TipColumn");
}

}  // namespace nudge
