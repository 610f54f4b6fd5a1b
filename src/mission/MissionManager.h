// Loads the mission the player enters from its template under the overlay's
// mission panel, and destroys it again when the mission is left. At most one
// mission exists; m_MissionNow is how everything else reaches it.
#pragma once

#include <string>
#include <vector>

#include "game/Names.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

namespace eng {
class Resources;
class Template;
}  // namespace eng

namespace nudge {

class MissionBase;

class MissionManager final : public eng::Component {
 public:
  static inline MissionManager* Instance = nullptr;

  ~MissionManager() override;
  const char* ClassName() const override { return "MissionManager"; }

  // Sets Instance and takes the overlay's mission panel as the missions' parent.
  void Init();

  // Creates, initialises and opens mission `name`; null (logged) when its template
  // is missing or its root carries no mission class, or it is not a T.
  template <class T = MissionBase>
  T* OpenMission(MissionName name) {
    return dynamic_cast<T*>(OpenMissionBase(name));
  }
  MissionBase* OpenMissionBase(MissionName name);
  // Closes and destroys the loaded mission.
  void CloseMissionNow();
  // Whether this build has the mission's template (in a mission source or the game's assets).
  bool HasMission(MissionName name) const;

  // Another place to look for mission templates, searched before the game's own
  // (scripted runs load their fixture missions from there). It must outlive the game.
  void AddMissionSource(eng::Resources* source);

  eng::Handle<eng::RectTransform> m_Root;
  eng::Handle<MissionBase> m_MissionNow;

 protected:
  void OnDestroy() override;

 private:
  // The template and the resources that hold it, or null.
  const eng::Template* FindTemplate(const std::string& path, eng::Resources*& from);

  std::vector<eng::Resources*> m_Sources;
};

}  // namespace nudge
