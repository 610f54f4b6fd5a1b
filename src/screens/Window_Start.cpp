/*
 * Runs the start screen: the paged mission list, the sound switch, the links and the developer
 * buttons. Init reads the stored unlocks and asks MissionManager which missions are built, and
 * RefreshMissionItem turns those two facts into the look of one list entry. A tap on an entry
 * checks the store and m_Built again before GameManager starts the mission. After a success
 * UnLockMission stores the next unlock and refreshes its entry. m_PageIndex holds the page shown,
 * and Init and Btn_NextPrePage keep pages and arrows in step with it.
 */
#include "screens/Window_Start.h"

#include "game/AppConst.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "screens/HintFlow.h"
#include "ui/Extension.h"

namespace nudge {

namespace {

// How a locked mission's picture is dimmed (see-through, so the tile shows).
const eng::Color kLockedTint(1.0f, 1.0f, 1.0f, 0.45f);

void SetShown(const eng::Handle<eng::Node>& node, bool shown) {
  if (eng::Node* n = node.Get()) n->SetActive(shown);
}

}  // namespace

void Window_Start::Reflect(eng::ClassBuilder<Window_Start>& c) {
  c.Base<WindowBase>();
  c.Field("m_BuildText", &Window_Start::m_BuildText);
  c.Field("m_MoreGameText", &Window_Start::m_MoreGameText);
  c.Field("m_SoundBtnImage", &Window_Start::m_SoundBtnImage);
  c.Field("m_SoundBtnSprites", &Window_Start::m_SoundBtnSprites);
  c.Field("m_MissionItems", &Window_Start::m_MissionItems);
  c.Field("m_NextGo", &Window_Start::m_NextGo);
  c.Field("m_PreGo", &Window_Start::m_PreGo);
  c.Field("m_MissionSelectPanel", &Window_Start::m_MissionSelectPanel);
  c.Field("m_SelectPages", &Window_Start::m_SelectPages);
  c.Field("missionPictures", &Window_Start::missionPictures);
  c.Field("missionLocks", &Window_Start::missionLocks);
  c.Field("notBuiltSprite", &Window_Start::notBuiltSprite);
  c.Field("developerButtons", &Window_Start::developerButtons);
  c.Handler("Btn_OpenMission", &Window_Start::Btn_OpenMission);
  c.Handler("Btn_CloseMission", &Window_Start::Btn_CloseMission);
  c.Handler("Btn_MissionClick", &Window_Start::Btn_MissionClick);
  c.Handler("Btn_NextPrePage", &Window_Start::Btn_NextPrePage);
  c.Handler("Btn_Like", &Window_Start::Btn_Like);
  c.Handler("Btn_MoreGame", &Window_Start::Btn_MoreGame);
  c.Handler("Btn_SoundClick", &Window_Start::Btn_SoundClick);
  c.Handler("Btn_UnLockMission", &Window_Start::Btn_UnLockMission);
  c.Handler("Btn_LockMission", &Window_Start::Btn_LockMission);
}

void Window_Start::PlayButtonSound() {
  if (SoundManager::Instance != nullptr) SoundManager::Instance->PlayButtonEffect();
}

void Window_Start::Init(WindowManager* manager, WindowName name) {
  WindowBase::Init(manager, name);
  if (eng::Text* build = m_BuildText.Get()) Extension::SetText(*build, TextID::BuildText);
  if (eng::Text* more = m_MoreGameText.Get()) Extension::SetText(*more, TextID::MoreGame);

  // Cleared first so that a second Init does not double the list. The names stand in mission index
  // order and serve as the store keys for the unlocks.
  m_MissionNames.clear();
  for (int i = 0; i < kMissionCount; ++i) m_MissionNames.push_back(ToString(*MissionFromIndex(i)));
  if (m_MissionItems.size() != m_MissionNames.size()) {
    eng::Log::Error("Window_Start: " + std::to_string(m_MissionItems.size()) +
                    " mission buttons for " + std::to_string(m_MissionNames.size()) + " missions");
  }

  const eng::Store& store = GetEngine().GetStore();
  // Sized by the buttons, not the missions, and filled entry by entry ahead of each
  // RefreshMissionItem call, which reads it.
  m_Built.assign(m_MissionItems.size(), false);
  for (size_t i = 0; i < m_MissionItems.size(); ++i) {
    const std::optional<MissionName> mission = MissionFromIndex(static_cast<int>(i));
    // With no mission manager every entry counts as not built.
    m_Built[i] = mission && MissionManager::Instance != nullptr &&
                 MissionManager::Instance->HasMission(*mission);
    // A key never written reads as 0 and so as locked; a button beyond the last name stays locked
    // too.
    const bool unlocked = i < m_MissionNames.size() && store.GetInt(m_MissionNames[i], 0) == 1;
    RefreshMissionItem(static_cast<int>(i), unlocked);
  }
  ShowSoundPicture();

  // The list's arrows and pages agree with the page shown.
  const int pages = static_cast<int>(m_SelectPages.size());
  for (int p = 0; p < pages; ++p) SetShown(m_SelectPages[static_cast<size_t>(p)], p == m_PageIndex);
  // With three pages, index 0 shows only the next arrow, index 1 both and index 2 only the
  // previous one.
  SetShown(m_NextGo, m_PageIndex < pages - 1);
  SetShown(m_PreGo, m_PageIndex > 0);

  SetShown(developerButtons, AppConst::DeveloperMode);
}

void Window_Start::RefreshMissionItem(int index, bool unlocked) {
  // A negative index turns into a huge unsigned one, so the single test below catches both ends.
  const size_t i = static_cast<size_t>(index);
  if (i >= m_MissionItems.size()) return;
  const bool built = i < m_Built.size() && m_Built[i];
  // Both facts are needed: a mission that is unlocked but not built keeps its lock, its dimmed
  // picture and a dead button.
  const bool selectable = unlocked && built;
  if (eng::Button* button = m_MissionItems[i].Get()) button->interactable = selectable;
  if (i < missionLocks.size()) SetShown(missionLocks[i], !selectable);
  // The button and the lock are already set here, so a missing picture costs only the picture.
  if (i >= missionPictures.size()) return;
  eng::Image* picture = missionPictures[i].Get();
  if (picture == nullptr) return;
  // The template's picture is the mission's own; a mission not built yet shows the crate.
  picture->overrideSprite = built ? nullptr : notBuiltSprite;
  // White leaves the picture's own colours as they are, which also undoes the dimming once a
  // mission is unlocked.
  picture->color = selectable ? eng::Color::White() : kLockedTint;
}

// Answers from the button's own state, so it agrees with what the last RefreshMissionItem set; an
// index out of range or a missing button gives false.
bool Window_Start::MissionSelectable(int index) const {
  const size_t i = static_cast<size_t>(index);
  if (index < 0 || i >= m_MissionItems.size()) return false;
  const eng::Button* button = m_MissionItems[i].Get();
  return button != nullptr && button->interactable;
}

void Window_Start::ShowSoundPicture() {
  eng::Image* image = m_SoundBtnImage.Get();
  // Both pictures must be there: the first stands for sound on, the second for sound off.
  if (image == nullptr || m_SoundBtnSprites.size() < 2) return;
  image->sprite = m_SoundBtnSprites[AppConst::IsOpenSound ? 0 : 1];
}

void Window_Start::Btn_OpenMission() {
  PlayButtonSound();
  SetShown(m_MissionSelectPanel, true);
}

void Window_Start::Btn_CloseMission() {
  PlayButtonSound();
  SetShown(m_MissionSelectPanel, false);
}

// Guards the use of an index in m_MissionNames; the caller's wording in what goes into the logged
// error.
bool Window_Start::ValidMission(int index, const char* what) const {
  if (index >= 0 && static_cast<size_t>(index) < m_MissionNames.size()) return true;
  eng::Log::Error(std::string("Window_Start: ") + what + " for mission index " +
                  std::to_string(index) + ", which does not exist");
  return false;
}

void Window_Start::Btn_MissionClick(int missionIndex) {
  PlayButtonSound();
  // This test must come first, since the index picks the store key below.
  if (!ValidMission(missionIndex, "a mission button")) return;
  const size_t i = static_cast<size_t>(missionIndex);
  if (GetEngine().GetStore().GetInt(m_MissionNames[i], 0) == 0) return;
  // An unlock can be stored for a mission this build does not have, so being unlocked is not
  // enough to start it.
  if (i < m_Built.size() && !m_Built[i]) {
    eng::Log::Warning("Window_Start: " + m_MissionNames[i] + " is not in this build");
    return;
  }
  if (GameManager::Instance != nullptr)
    GameManager::Instance->StartMission(*MissionFromIndex(missionIndex));
}

void Window_Start::Btn_NextPrePage(int value) {
  PlayButtonSound();
  const int pages = static_cast<int>(m_SelectPages.size());
  // The value is a signed step: +1 on page 0 asks for page 1, and -1 there asks for page -1, which
  // is refused.
  const int v = m_PageIndex + value;
  if (v < 0 || v >= pages) {
    // The arrows hide at the ends, so only a stale tap asks for a page beyond them.
    eng::Log::Warning("Window_Start: no list page " + std::to_string(v));
    return;
  }
  SetShown(m_NextGo, v < pages - 1);
  SetShown(m_PreGo, v > 0);
  // The old page is hidden while m_PageIndex still names it; moving the assignment up would hide
  // the new page instead.
  SetShown(m_SelectPages[static_cast<size_t>(m_PageIndex)], false);
  m_PageIndex = v;
  SetShown(m_SelectPages[static_cast<size_t>(v)], true);
}

void Window_Start::Btn_Like() {
  GetEngine().Urls().Open(AppConst::LikeUrl);
  PlayButtonSound();
}

void Window_Start::Btn_MoreGame() {
  GetEngine().Urls().Open(AppConst::MoreGameUrl);
  PlayButtonSound();
}

void Window_Start::Btn_SoundClick() {
  // The click is asked for while the old setting still holds, before the switch below.
  PlayButtonSound();
  eng::Store& store = GetEngine().GetStore();
  if (AppConst::IsOpenSound) {
    // The flag changes before ShowSoundPicture, which picks the picture from it.
    AppConst::IsOpenSound = false;
    ShowSoundPicture();
    if (SoundManager::Instance != nullptr) SoundManager::Instance->Stop();
    store.SetInt(StoreKeys::Sound, 0);
    return;
  }
  AppConst::IsOpenSound = true;
  ShowSoundPicture();
  if (SoundManager::Instance != nullptr) SoundManager::Instance->Play();
  // Stored as 1 for on and 0 for off, matching the branch above.
  store.SetInt(StoreKeys::Sound, 1);
}

void Window_Start::Btn_UnLockMission() {
  if (!AppConst::DeveloperMode) {
    eng::Log::Warning("Window_Start: unlocking every mission needs developer mode");
    return;
  }
  eng::Store& store = GetEngine().GetStore();
  for (int i = 0; i < kMissionCount; ++i) store.SetInt(StoreKeys::Unlock(*MissionFromIndex(i)), 1);
}

void Window_Start::Btn_LockMission() {
  if (!AppConst::DeveloperMode) {
    eng::Log::Warning("Window_Start: wiping the progress needs developer mode");
    return;
  }
  // This clears the whole store, the sound setting included, not just the unlocks.
  GetEngine().GetStore().DeleteAll();
}

// Must run while the finished mission is still loaded, because the next one is worked out from its
// name.
void Window_Start::UnLockMission() {
  const MissionBase* mission = LoadedMissionNow();
  if (mission == nullptr) {
    eng::Log::Warning("Window_Start: a success with no mission loaded unlocks nothing");
    return;
  }
  // Finishing the mission at index 4 unlocks index 5; after the last mission there is no next one
  // and nothing is stored.
  const size_t next = static_cast<size_t>(Index(mission->m_MissionName)) + 1;
  if (next >= m_MissionNames.size()) return;
  GetEngine().GetStore().SetInt(m_MissionNames[next], 1);
  // Updates the entry at once, without another Init; if the mission is not built,
  // RefreshMissionItem still keeps it from being selected.
  RefreshMissionItem(static_cast<int>(next), true);
}

}  // namespace nudge
