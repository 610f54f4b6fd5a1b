/*
 * Starts the game once on the root object and then carries out the moves between the start screen
 * and the missions. Start checks its resources and the overlay, adds the managers, reads the
 * stored flags, initializes everything in a fixed order and opens the start window. StartMission,
 * BackToStart and GoNext work through the handles filled there, so each asks Ready first and does
 * nothing after a failed start. GoNext only tells the overlay what comes next and does not load
 * the mission itself.
 */
#include "game/GameManager.h"

#include <optional>
#include <string>

#include "ads/AdManager.h"
#include "ads/HttpRequestManager.h"
#include "game/AppConst.h"
#include "game/CoroutineManager.h"
#include "game/LanguageManager.h"
#include "game/SoundManager.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "ui/UIRoot.h"
#include "ui/WindowManager.h"
#include "ui/WindowRoles.h"

namespace nudge {

// Clears the pointer only while it still names this object, so destroying an old manager late does
// not wipe out a newer one.
GameManager::~GameManager() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::AddManagers() {
  eng::Node& root = GetNode();
  m_WindowManager = root.AddComponent<WindowManager>();
  m_Coroutinemanager = root.AddComponent<CoroutineManager>();
  m_HttpManager = root.AddComponent<HttpRequestManager>();
  m_LanguageManager = root.AddComponent<LanguageManager>();
  m_AdManager = root.AddComponent<AdManager>();
  m_MissionManager = root.AddComponent<MissionManager>();
  m_SoundManager = root.AddComponent<SoundManager>();
}

void GameManager::ReadStore() {
  eng::Store& store = GetEngine().GetStore();
  AppConst::IsApprise = store.GetInt(StoreKeys::IsApprise, 0) != 0;
  // Written on every start, so the first mission is open even with an empty store.
  store.SetInt(StoreKeys::Unlock(MissionName::Mission1), 1);
  AppConst::IsOpenSound = store.GetInt(StoreKeys::Sound, 1) != 0;
}

void GameManager::Start() {
  Instance = this;
  if (m_Resources == nullptr) {
    eng::Log::Error("GameManager has no resources to start the game from");
    return;
  }
  // The game loop never stops for a paused app (pause only reaches the components
  // as an event), so the game already keeps running in the background.

  eng::Node* overlay = GetScene().Find("UIRoot");
  m_UIRoot = overlay != nullptr ? overlay->GetComponent<UIRoot>() : nullptr;
  if (!m_UIRoot) {
    eng::Log::Error("The scene has no object \"UIRoot\" with the overlay; the game cannot start");
    return;
  }

  // Both steps come before the first Init, so every manager exists and the sound and rating flags
  // hold their stored values by then.
  AddManagers();
  ReadStore();

  eng::Resources* resources = m_Resources;
  // Must precede Init, which calls the loader at once and would otherwise read from the source
  // tree. The lambda holds the bare resources pointer, so the resources must outlive the language
  // manager.
  m_LanguageManager->SetTextLoader(
      [resources](const std::string& path) { return resources->ReadText(path); });
  m_LanguageManager->Init();
  m_HttpManager->Init();
  m_Coroutinemanager->Init();
  m_UIRoot->Init();
  m_WindowManager->Init();
  m_MissionManager->Init();
  // Sources wait in the vector because the mission manager does not exist before Start; one added
  // after this loop is not passed on.
  for (eng::Resources* source : m_MissionSources) m_MissionManager->AddMissionSource(source);
  m_AdManager->Init();
  m_SoundManager->Init();
  m_WindowStart = m_WindowManager->OpenWindow(WindowName::Window_Start);
}

bool GameManager::Ready() const {
  if (m_MissionManager && m_WindowManager && m_UIRoot) return true;
  eng::Log::Error("The game did not start; the mission flow is not available");
  return false;
}

void GameManager::StartMission(MissionName name) {
  if (!Ready()) return;
  m_MissionManager->OpenMission(name);
  WindowBase* card = m_WindowManager->OpenWindow(WindowName::Window_MissionStart);
  // A card without the intro role is left as it opened, and the mission still starts.
  if (auto* intro = RoleOf<MissionIntroWindow>(card)) intro->Open(name);
  m_WindowManager->CloseWindow(WindowName::Window_Start);
  m_UIRoot->MissionStart();
}

void GameManager::BackToStart() {
  if (!Ready()) return;
  if (m_MissionManager->m_MissionNow) m_MissionManager->CloseMissionNow();
  m_WindowManager->OpenWindow(WindowName::Window_Start);
  m_WindowManager->CloseWindow(WindowName::Window_Bag);
  m_UIRoot->BackToStart();
}

void GameManager::GoNext() {
  if (!Ready()) return;
  const MissionBase* mission = m_MissionManager->m_MissionNow.Get();
  if (mission == nullptr) {
    eng::Log::Warning("GoNext with no mission loaded; nothing to move on from");
    return;
  }
  // The index counts from 0 while the logged number counts from 1. Finishing Mission1 gives n = 0,
  // logs 1 and moves on to index 1, Mission2. For Mission20 n is 19, index 20 is out of range, and
  // the congratulation is shown instead.
  const int n = Index(mission->m_MissionName);
  GetEngine().GetAnalytics().LogEvent("mission_finished", {{"mission_index", n + 1}});
  if (std::optional<MissionName> next = MissionFromIndex(n + 1)) {
    m_UIRoot->NewMission(*next);
  } else {
    m_UIRoot->ShowCongratulation();
  }
}

}  // namespace nudge
