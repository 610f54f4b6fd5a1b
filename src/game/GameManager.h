// The root of the game: creates every manager on the root object, starts them in
// a fixed order, reads the stored progress and opens the start window. It owns the
// three moves of the mission flow: into a mission, back to the start screen, and on
// to the next mission.
#pragma once

#include <vector>

#include "game/Names.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace eng {
class Resources;
}

namespace nudge {

class UIRoot;
class AdManager;
class HttpRequestManager;
class WindowManager;
class CoroutineManager;
class LanguageManager;
class MissionManager;
class SoundManager;
class WindowBase;

class GameManager final : public eng::Component {
 public:
  static inline GameManager* Instance = nullptr;

  ~GameManager() override;
  const char* ClassName() const override { return "GameManager"; }
  static void Reflect(eng::ClassBuilder<GameManager>&) {}

  // Where templates, texts and sounds come from. The app sets it right after the
  // scene is built, before the first frame runs the start-up.
  void SetResources(eng::Resources* resources) { m_Resources = resources; }
  eng::Resources& Assets() const { return *m_Resources; }
  bool HasAssets() const { return m_Resources != nullptr; }
  // Mission templates found here come before the game's own (see MissionManager).
  void AddMissionSource(eng::Resources* source) { m_MissionSources.push_back(source); }

  void StartMission(MissionName name);
  void BackToStart();
  void GoNext();

  eng::Handle<UIRoot> m_UIRoot;
  eng::Handle<WindowManager> m_WindowManager;
  eng::Handle<CoroutineManager> m_Coroutinemanager;
  eng::Handle<HttpRequestManager> m_HttpManager;
  eng::Handle<LanguageManager> m_LanguageManager;
  eng::Handle<AdManager> m_AdManager;
  eng::Handle<MissionManager> m_MissionManager;
  eng::Handle<SoundManager> m_SoundManager;
  eng::Handle<WindowBase> m_WindowStart;

 protected:
  // The start-up, once, before the game's first frame.
  void Start() override;
  void OnDestroy() override;

 private:
  void AddManagers();
  void ReadStore();
  // False (logged) when the start-up could not build the managers.
  bool Ready() const;

  eng::Resources* m_Resources = nullptr;
  std::vector<eng::Resources*> m_MissionSources;
};

}  // namespace nudge
