/*
 * Finds a mission's template, instantiates it under the overlay's panel and drives its life.
 * OpenMissionBase takes the template from the first source that has the file, or else from the
 * game's assets, then records the mission, initialises it and opens it. CloseMissionNow closes and
 * destroys it and leaves m_MissionNow empty. Init has to run first, since without m_Root no
 * mission opens.
 */
#include "mission/MissionManager.h"

#include <filesystem>

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "mission/MissionBase.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "ui/UIRoot.h"

namespace nudge {

// Only the object that Instance names clears it, so a late destruction cannot wipe out the pointer
// to a newer manager.
MissionManager::~MissionManager() {
  if (Instance == this) Instance = nullptr;
}

void MissionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MissionManager::Init() {
  Instance = this;
  UIRoot* overlay =
      GameManager::Instance != nullptr ? GameManager::Instance->m_UIRoot.Get() : UIRoot::Instance;
  m_Root = overlay != nullptr ? overlay->m_MissionPanel : nullptr;
  if (!m_Root)
    eng::Log::Error("MissionManager: the overlay has no mission panel; no mission can open");
}

void MissionManager::AddMissionSource(eng::Resources* source) {
  if (source != nullptr) m_Sources.push_back(source);
}

const eng::Template* MissionManager::FindTemplate(const std::string& path, eng::Resources*& from) {
  for (eng::Resources* source : m_Sources) {
    // Asking first whether the file is there keeps a missing fixture from logging an error.
    const std::string file = source->FilePath(path + ".json");
    // With an error_code, exists returns false on a file system error instead of throwing.
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) continue;
    // Tells the caller which resources loaded the template, so that the same ones instantiate it.
    from = source;
    return source->LoadTemplate(path);
  }
  if (GameManager::Instance == nullptr) return nullptr;
  from = &GameManager::Instance->Assets();
  return from->LoadTemplate(path);
}

// Looks for the file only: true does not promise that the template loads or that its root carries
// a mission class.
bool MissionManager::HasMission(MissionName name) const {
  const std::string file = AppConst::MissionPath + ToString(name) + ".json";
  std::error_code error;
  for (const eng::Resources* source : m_Sources) {
    if (std::filesystem::exists(source->FilePath(file), error)) return true;
  }
  if (GameManager::Instance == nullptr || !GameManager::Instance->HasAssets()) return false;
  return std::filesystem::exists(GameManager::Instance->Assets().FilePath(file), error);
}

MissionBase* MissionManager::OpenMissionBase(MissionName name) {
  const std::string path = AppConst::MissionPath + ToString(name);
  eng::Resources* from = nullptr;
  const eng::Template* source = FindTemplate(path, from);
  if (source == nullptr || !m_Root) {
    eng::Log::Error(AppConst::MissionPath + "下不存在关卡预制体" + ToString(name));
    return nullptr;
  }
  eng::Node* node = from->Instantiate(*source, m_Root->GetNode());
  auto* mission = node != nullptr ? node->GetComponent<MissionBase>() : nullptr;
  if (mission == nullptr) {
    eng::Log::Error(path + ": the root carries no mission class; the mission is not loaded");
    if (node != nullptr) node->Destroy();
    return nullptr;
  }
  // Set before Open, so that code reached from there, such as the bag's lookups of the current
  // mission, already finds this one.
  m_MissionNow = mission;
  mission->Init(this, name);
  mission->Open();
  return mission;
}

void MissionManager::CloseMissionNow() {
  MissionBase* mission = m_MissionNow.Get();
  if (mission == nullptr) {
    eng::Log::Warning("CloseMissionNow with no mission loaded");
    return;
  }
  mission->Close();
  // Its pop-ups go with it: their close actions must not outlive them.
  if (UIRoot::Instance != nullptr) UIRoot::Instance->DropPops();
  mission->GetNode().Destroy();
  m_MissionNow.Reset();
}

}  // namespace nudge
