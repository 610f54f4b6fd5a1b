/*
 * Connects the engine to this game: it boots the scene, clears up after it and answers script
 * commands and checks about the running game. Boot only builds the object tree and hands
 * GameManager its resources; the managers appear later, when GameManager::Start runs. The queries
 * therefore go through the static Instance pointers and treat a null one as an ordinary answer.
 * Parsed scenes and extra mission sources stay in the host's own maps, so later boots reuse them.
 */
#include "game/NudgeHost.h"

#include <filesystem>
#include <optional>

#include "ads/AdManager.h"
#include "ads/GDTManager.h"
#include "ads/HttpRequestManager.h"
#include "game/AppConst.h"
#include "game/CoroutineManager.h"
#include "game/GameComponents.h"
#include "game/GameManager.h"
#include "game/LanguageManager.h"
#include "game/SoundManager.h"
#include "mission/GetItem.h"
#include "mission/MissionBase.h"
#include "mission/MissionManager.h"
#include "mission/Window_Bag.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Files.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/scenario/ScenarioScript.h"
#include "platform/scenario/ScenarioTarget.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "screens/HintVideoService.h"
#include "screens/OutcomeLinks.h"
#include "ui/UIRoot.h"
#include "ui/WindowManager.h"

namespace nudge {

namespace {

namespace fs = std::filesystem;
using eng::GameAnswer;

// Gives two spellings of one folder the same text, so it can serve as a map key. The weak form
// accepts a path that does not fully exist, and on an error the path is only tidied lexically.
std::string Canonical(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return (error ? path : canonical).lexically_normal().string();
}

// Null before the mission manager exists and also while no mission is loaded; callers do not tell
// the two apart.
MissionBase* LoadedMission() {
  return MissionManager::Instance != nullptr ? MissionManager::Instance->m_MissionNow.Get()
                                             : nullptr;
}

std::string MissionLabel(const MissionBase& mission) { return ToString(mission.m_MissionName); }

// The window `name` for a scoped target: created or not, never another one.
GameAnswer ScopedWindow(const std::string& name, WindowBase*& window) {
  // Rejects unknown names and "None" first, so a misspelt window is reported differently from one
  // that exists by name but was never created.
  const std::optional<WindowName> parsed = ParseWindowName(name);
  if (!parsed || *parsed == WindowName::None)
    return GameAnswer::Error("no window is named " + name);
  window =
      WindowManager::Instance != nullptr ? WindowManager::Instance->FindWindow(*parsed) : nullptr;
  if (window == nullptr) return GameAnswer::Error("window " + name + " was never created");
  return GameAnswer::Done();
}

// Returns the flag's address, so the caller reads the value the game holds at that moment. An
// empty result means the name is unknown.
std::optional<bool*> Flag(const std::string& name) {
  if (name == "IsShowAd") return &AppConst::IsShowAd;
  if (name == "IsApprise") return &AppConst::IsApprise;
  if (name == "IsOpenSound") return &AppConst::IsOpenSound;
  return std::nullopt;
}

// Either label may be missing from the overlay and then reads as an empty text.
std::string DialogText(const UIRoot& overlay) {
  const std::string title = overlay.m_CWTitleText ? overlay.m_CWTitleText->text : std::string();
  const std::string content = overlay.m_CWContent ? overlay.m_CWContent->text : std::string();
  return "dialog \"" + title + "\" / \"" + content + "\"";
}

// Null when there is no window manager, when the bag was never created, or when the window found
// is of another class, such as a plain WindowBase.
Window_Bag* Bag() {
  return WindowManager::Instance != nullptr
             ? dynamic_cast<Window_Bag*>(
                   WindowManager::Instance->FindWindow(WindowName::Window_Bag))
             : nullptr;
}

// "bag Key, Hammer" or "an empty bag".
std::string BagText(const std::vector<const BagItem*>& slots) {
  if (slots.empty()) return "an empty bag";
  std::string text = "bag ";
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) text += ", ";
    // Info() is used without a test, so the list may hold only slots that carry an item, as
    // FilledSlots is expected to give.
    text += slots[i]->Info()->m_ItemName;
  }
  return text;
}

// Expects node to be null on entry, because a null node marks that no match was seen yet; FindNode
// clears it before the call. On success exactly one pick-up matched.
GameAnswer FindPickUp(const std::string& name, eng::Node*& node) {
  MissionBase* mission = LoadedMission();
  if (mission == nullptr) return GameAnswer::Error("no mission is loaded");
  std::vector<GetItem*> pickUps;
  mission->GetNode().GetComponentsInChildren(pickUps);
  std::string paths;
  for (GetItem* pickUp : pickUps) {
    if (!pickUp->Enabled() || pickUp->m_ItemInfo.m_ItemName != name) continue;
    if (node != nullptr) {
      // Later matches only add their path to the message; the first match stays in node until the
      // search ends.
      paths += ", " + pickUp->GetNode().PathFrom(&mission->GetNode());
      continue;
    }
    node = &pickUp->GetNode();
    paths = node->PathFrom(&mission->GetNode());
  }
  if (node == nullptr) return GameAnswer::Error("no active pick-up of an item named " + name);
  // The separator appears once a second path was added. A script must name one definite object, so
  // the node is withdrawn and all the paths are listed to help tell them apart.
  if (paths.find(", ") != std::string::npos) {
    node = nullptr;
    return GameAnswer::Error("more than one active pick-up of " + name + ": " + paths);
  }
  return GameAnswer::Done();
}

}  // namespace

// Defined here, where the types held by the host's unique_ptr maps are complete, as their deletion
// requires.
NudgeHost::NudgeHost() = default;
NudgeHost::~NudgeHost() = default;

void NudgeHost::RegisterComponents(eng::ComponentRegistry& registry) {
  RegisterGameComponents(registry);
}

// Gives the language the settings ask for, or an empty text when there is no data folder or no
// settings file. A file that fails to load still leads to the current AppConst::Language, as
// LoadSettings has logged the problem itself.
std::string NudgeHost::ReadSettings(const std::string& dataDir) {
  const fs::path file = fs::path(dataDir) / kSettingsFile;
  std::error_code error;
  // The overload with an error code reports a file system failure as "not there" instead of
  // throwing.
  if (dataDir.empty() || !fs::exists(file, error)) return {};
  if (AppConst::LoadSettings(file.string())) eng::Log::Info("Settings read from " + file.string());
  return AppConst::Language;
}

// Parses a scene file once and keeps the result under the path exactly as given. Only successes
// are stored, so a file that was missing or broken is tried again at the next boot. The host owns
// the template; the caller just borrows it.
const eng::Template* NudgeHost::SceneTemplate(const eng::GameBoot& boot) {
  auto it = m_Scenes.find(boot.sceneFile);
  if (it != m_Scenes.end()) return it->second.get();
  std::unique_ptr<eng::Template> parsed;
  if (const std::optional<std::string> text = eng::ReadFileBytes(boot.sceneFile)) {
    std::vector<eng::AssetError> errors;
    parsed = eng::Template::Parse(boot.sceneFile, *text, boot.resources->Registry(),
                                  boot.resources->Sprites(), errors);
    // Logged whether or not a template came back, so problems that did not stop the parse are
    // visible too.
    eng::LogAssetErrors(errors);
  } else {
    eng::Log::Error("Cannot read the scene template '" + boot.sceneFile + "'");
  }
  // Taken before the move, which leaves parsed empty; the object itself stays where it is when the
  // map takes ownership.
  const eng::Template* result = parsed.get();
  if (parsed != nullptr) m_Scenes.emplace(boot.sceneFile, std::move(parsed));
  return result;
}

// Finds missions that belong to a scene outside the game's own scene folder. A scene at
// x/Level.json makes x a source if x/Prefabs/Missions/ is a folder. Null means that only the
// game's own missions apply, which is no failure.
eng::Resources* NudgeHost::FixtureMissions(const eng::GameBoot& boot) {
  const fs::path folder = fs::path(boot.sceneFile).parent_path();
  const std::string key = Canonical(folder);
  if (key == Canonical(fs::path(boot.resources->Root()) / "Scene")) return nullptr;
  auto it = m_FixtureRoots.find(key);
  if (it != m_FixtureRoots.end()) return it->second.get();
  std::error_code error;
  if (!fs::is_directory(folder / AppConst::MissionPath, error)) return nullptr;
  // Rooted at the canonical folder, the same text as the map key. The host keeps it because
  // GameManager and the mission manager are given only a raw pointer.
  auto source = std::make_unique<eng::Resources>(boot.resources->Registry(), key);
  eng::Log::Info("Missions are looked up in " + key + " before the game's own");
  return m_FixtureRoots.emplace(key, std::move(source)).first->second.get();
}

// Builds the scene under the engine's root and prepares GameManager for its start-up. The order
// matters: flags are reset first, the overlay is in place before GameManager::Start looks for
// "UIRoot", and resources and mission sources are set before that start-up reads them. It returns
// false as soon as a required part is missing; the console is the one part it can do without.
bool NudgeHost::Boot(eng::Engine& engine, const eng::GameBoot& boot) {
  if (boot.resources == nullptr) {
    eng::Log::Error("The game cannot boot without its resources");
    return false;
  }
  // A new start of the game: the flags begin as a fresh app's would.
  AppConst::ResetFlags();
  // Only turns the mode on, so a boot without the option keeps what the settings file chose.
  if (boot.dev) AppConst::DeveloperMode = true;

  const eng::Template* scene = SceneTemplate(boot);
  if (scene == nullptr) return false;
  eng::Node* root = boot.resources->Instantiate(*scene, engine.GetScene().Root());
  if (root == nullptr) return false;
  auto* game = root->GetComponent<GameManager>();
  if (game == nullptr) {
    eng::Log::Error("The scene '" + boot.sceneFile + "' has no GameManager on its root object");
    return false;
  }
  // A scene may bring its own overlay; the standard one is added only when no object of that name
  // is found, so there are not two of them.
  if (engine.GetScene().Find("UIRoot") == nullptr &&
      boot.resources->Instantiate(kOverlayTemplate, *root) == nullptr) {
    return false;
  }
  // The log console is a developer's tool: never in what a player sees.
  if (AppConst::DeveloperMode && boot.resources->Instantiate(kDevConsoleTemplate, *root) == nullptr) {
    // A missing console is reported, but the game boots without it.
    eng::Log::Error("The developer console could not be placed");
  }
  game->SetResources(boot.resources);
  // Done before the first frame, so the scripted HTTP side is installed by the time
  // GameManager::Start creates and initializes the request and ad managers.
  if (boot.scripted) m_Ads.InstallHttp(engine);
  if (eng::Resources* fixtures = FixtureMissions(boot)) game->AddMissionSource(fixtures);
  // Set only on success, so the "start" command answers that the game did not start after a first
  // boot that failed.
  m_Game = game;
  return true;
}

// Drops every global pointer without asking which object it names, unlike the destructors, which
// clear only their own. After this the queries answer as if no game were running, and the next
// boot starts with none of the old pointers.
void NudgeHost::Shutdown() {
  m_Game.Reset();
  HintVideoService::Instance = nullptr;
  GameManager::Instance = nullptr;
  UIRoot::Instance = nullptr;
  WindowManager::Instance = nullptr;
  CoroutineManager::Instance = nullptr;
  LanguageManager::Instance = nullptr;
  MissionManager::Instance = nullptr;
  SoundManager::Instance = nullptr;
  HttpRequestManager::Instance = nullptr;
  AdManager::Instance = nullptr;
  GDTManager::Instance = nullptr;
}

// Lists the places to search for a target, in order of preference. A window or overlay scope gives
// exactly one place or an error. The default scope gives the loaded mission, then the open
// windows, then the overlay, leaving out whatever is inactive or absent.
GameAnswer NudgeHost::SearchLevels(const eng::TargetRef& target,
                                   std::vector<eng::SearchLevel>& out) {
  out.clear();
  UIRoot* overlay = UIRoot::Instance;
  switch (target.scope) {
    case eng::TargetRef::Scope::Window: {
      WindowBase* window = nullptr;
      GameAnswer answer = ScopedWindow(target.window, window);
      // A named window is listed even while it is closed; only the default search asks for active
      // ones.
      if (answer.kind == GameAnswer::Kind::Done) {
        out.push_back({"window " + target.window, &window->GetNode()});
      }
      return answer;
    }
    case eng::TargetRef::Scope::Overlay:
      if (overlay == nullptr) return GameAnswer::Error("the game has no overlay");
      out.push_back({"the overlay", &overlay->GetNode()});
      return GameAnswer::Done();
    case eng::TargetRef::Scope::Default:
      break;
  }
  if (MissionBase* mission = LoadedMission();
      mission != nullptr && mission->GetNode().ActiveInHierarchy()) {
    out.push_back({"mission " + MissionLabel(*mission), &mission->GetNode()});
  }
  if (WindowManager* windows = WindowManager::Instance; windows != nullptr && windows->m_Root) {
    const eng::Node& panel = windows->m_Root->GetNode();
    // Walks the children from last to first: with three of them i takes the values 2, 1 and 0, and
    // with none the body never runs. Testing before the decrement keeps the unsigned counter from
    // wrapping inside the loop.
    for (size_t i = panel.ChildCount(); i-- > 0;) {
      eng::Node* node = panel.Child(i);
      auto* window = node->GetComponent<WindowBase>();
      if (window != nullptr && node->ActiveInHierarchy()) {
        out.push_back({std::string("window ") + ToString(window->m_WindowName), node});
      }
    }
  }
  if (overlay != nullptr) out.push_back({"the overlay", &overlay->GetNode()});
  // An empty list still counts as done here, for instance before the managers exist; finding
  // nothing is left to the caller.
  return GameAnswer::Done();
}

// Picks the one component whose fields a target refers to. Without a scope that is the loaded
// mission alone; open windows are not tried as they are in SearchLevels, so a window's field needs
// the window named.
GameAnswer NudgeHost::FieldOwner(const eng::TargetRef& target, eng::Component*& owner) {
  owner = nullptr;
  switch (target.scope) {
    case eng::TargetRef::Scope::Window: {
      WindowBase* window = nullptr;
      GameAnswer answer = ScopedWindow(target.window, window);
      // Null when the lookup failed, which agrees with the error in the answer.
      owner = window;
      return answer;
    }
    case eng::TargetRef::Scope::Overlay:
      owner = UIRoot::Instance;
      return owner != nullptr ? GameAnswer::Done() : GameAnswer::Error("the game has no overlay");
    case eng::TargetRef::Scope::Default:
      break;
  }
  owner = LoadedMission();
  return owner != nullptr ? GameAnswer::Done() : GameAnswer::Error("no mission is loaded");
}

// Resolves the targets that are named by an item rather than by a path: a pick-up lying in the
// mission, the bag's close-up picture, or the slot that holds an item. Pick-ups are handled first
// because they need no bag.
GameAnswer NudgeHost::FindNode(const eng::TargetRef& target, eng::Node*& node) {
  node = nullptr;
  if (target.kind == eng::TargetRef::Kind::Item) return FindPickUp(target.name, node);
  Window_Bag* bag = Bag();
  if (bag == nullptr) return GameAnswer::Error("the bag was never opened");
  if (target.kind == eng::TargetRef::Kind::BagBig) {
    if (!bag->m_BigIcon) return GameAnswer::Error("the bag has no close-up picture");
    node = &bag->m_BigIcon->GetNode();
    return GameAnswer::Done();
  }
  BagItem* slot = nullptr;
  // HasItem fills slot when it finds the name, so slot may be used only after this test. The error
  // lists the bag's contents to make a wrong name easy to spot.
  if (!bag->HasItem(target.name, slot)) {
    return GameAnswer::Error("the bag holds no item named " + target.name + " (" +
                             BagText(bag->FilledSlots()) + ")");
  }
  node = &slot->GetNode();
  return GameAnswer::Done();
}

// Runs one script command, offering it to the ad scenario first. Lacks is the answer for a word
// this game does not know, as opposed to Error for a known command that cannot be carried out.
GameAnswer NudgeHost::Command(const eng::ScriptCommand& command) {
  if (AdScenario::IsCommand(command.word)) return m_Ads.Command(command);
  if (command.word == "outcome") return OutcomeCommand(command);
  if (command.word != "start") return GameAnswer::Lacks("");
  // at(0) throws when the argument is missing, so the plain index in the error text below is
  // within range.
  const std::optional<MissionName> mission = ParseMissionName(command.args.at(0));
  if (!mission) return GameAnswer::Error("no mission is named " + command.args[0]);
  GameManager* game = m_Game.Get();
  if (game == nullptr) return GameAnswer::Error("the game did not start");
  // Leaves a loaded mission by the game's own way back, so StartMission begins from the start
  // screen, as it does for a player, and not on top of the old mission.
  if (LoadedMission() != nullptr) game->BackToStart();
  game->StartMission(*mission);
  return GameAnswer::Done();
}

// The loaded mission's outcome as its outcome window hands it on when its scene ends:
// the success unlocks the next mission, and the outcome bar opens with that face.
GameAnswer NudgeHost::OutcomeCommand(const eng::ScriptCommand& command) {
  if (LoadedMission() == nullptr) return GameAnswer::Error("no mission is loaded");
  // Every word other than "success" is taken as the failing outcome.
  const bool success = command.args.at(0) == "success";
  // The unlock comes before the bar opens, so the next mission is already available when the bar
  // appears.
  if (success) Outcome::UnlockNextMission();
  Outcome::OpenBackUI(success);
  return GameAnswer::Done();
}

// Answers one expectation of a script through three results. The return value says whether the
// question made sense, holds says whether the expectation is met, and got describes the actual
// state for a report. An expectation that is not met is still Done; Error is for unknown names or
// a missing overlay.
GameAnswer NudgeHost::Check(const eng::ScriptCommand& command, bool& holds, std::string& got) {
  const std::string& word = command.word;
  if (word == "window") {
    const std::optional<WindowName> name = ParseWindowName(command.args.at(0));
    if (!name || *name == WindowName::None)
      return GameAnswer::Error("no window is named " + command.args[0]);
    const WindowBase* window =
        WindowManager::Instance != nullptr ? WindowManager::Instance->FindWindow(*name) : nullptr;
    // A window that was never created counts as not open, so "closed" holds for it, while got
    // keeps the two cases apart.
    const bool open = window != nullptr && window->GetNode().ActiveInHierarchy();
    got = command.args[0] + (window == nullptr ? " never created" : open ? " open" : " closed");
    holds = open == (command.args.at(1) == "open");
    return GameAnswer::Done();
  }
  if (word == "mission") {
    const MissionBase* mission = LoadedMission();
    got = mission != nullptr ? "mission " + MissionLabel(*mission) : "no mission";
    holds = command.args.at(0) == "none"
                ? mission == nullptr
                : mission != nullptr && MissionLabel(*mission) == command.args[0];
    // Without this a misspelt mission would look like an ordinary unmet expectation.
    if (command.args[0] != "none" && !ParseMissionName(command.args[0])) {
      return GameAnswer::Error("no mission is named " + command.args[0]);
    }
    return GameAnswer::Done();
  }
  if (word == "panel") {
    const MissionBase* mission = LoadedMission();
    got = mission != nullptr ? "panel " + std::to_string(mission->m_PanelIndex) : "no mission";
    // Does not hold for any number while no mission is loaded.
    holds = mission != nullptr && mission->m_PanelIndex == command.count;
    return GameAnswer::Done();
  }
  if (word == "flag") {
    const std::optional<bool*> flag = Flag(command.args.at(0));
    if (!flag) return GameAnswer::Error("no flag is named " + command.args[0]);
    got = std::string(**flag ? "true" : "false");
    holds = **flag == (command.args.at(1) == "true");
    return GameAnswer::Done();
  }
  if (word == "dialog") {
    const UIRoot* overlay = UIRoot::Instance;
    if (overlay == nullptr) return GameAnswer::Error("the game has no overlay");
    const bool shown = overlay->IsConfirmShown();
    got = shown ? DialogText(*overlay) : "no dialog";
    const std::string& wanted = command.args.at(0);
    // The word "none" is reserved for the absence of a dialog. Other text needs to be only a part
    // of the title or the content, in the same letter case: "rate" matches "Please rate us" but
    // not "Rate us".
    if (wanted == "none") {
      holds = !shown;
    } else {
      const std::string title = overlay->m_CWTitleText ? overlay->m_CWTitleText->text : "";
      const std::string content = overlay->m_CWContent ? overlay->m_CWContent->text : "";
      holds = shown && (title.find(wanted) != std::string::npos ||
                        content.find(wanted) != std::string::npos);
    }
    return GameAnswer::Done();
  }
  if (word == "bag") {
    const Window_Bag* bag = Bag();
    // A bag that was never opened is treated as an empty one.
    const std::vector<const BagItem*> slots =
        bag != nullptr ? bag->FilledSlots() : std::vector<const BagItem*>();
    got = BagText(slots);
    // The count is compared first, which keeps args[i] in range in the loop. Order matters too: a
    // bag of Key, Hammer does not match the arguments Hammer, Key and fails at the first slot. No
    // arguments at all means an empty bag is expected.
    holds = slots.size() == command.args.size();
    for (size_t i = 0; holds && i < slots.size(); ++i) {
      holds = slots[i]->Info()->m_ItemName == command.args[i];
    }
    return GameAnswer::Done();
  }
  if (word == "selected") {
    const Window_Bag* bag = Bag();
    const BagItem* selected = bag != nullptr ? bag->SelectedItem() : nullptr;
    // A selected slot without an item gives an empty name, so it does not count as "none" and
    // matches no item's name either.
    const std::string name =
        selected != nullptr && selected->Info() != nullptr ? selected->Info()->m_ItemName : "";
    got = selected != nullptr ? "selected " + name : "nothing selected";
    holds = command.args.at(0) == "none" ? selected == nullptr
                                         : selected != nullptr && name == command.args[0];
    return GameAnswer::Done();
  }
  // The ad checks come last, after the game's own words; a word unknown to both is answered with
  // Lacks.
  if (AdScenario::IsCheck(word)) return m_Ads.Check(command, holds, got);
  return GameAnswer::Lacks("");
}

}  // namespace nudge
