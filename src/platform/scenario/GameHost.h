// The game's plug into the app and the scenario driver. The engine knows nothing
// of missions, windows or bags; the game implements this interface, the app
// boots it, and the driver asks it whatever only the game can answer.
//
// One GameHost lives for the whole run. Each life of the engine is bracketed by
// Boot and Shutdown; a scripted `restart` is Shutdown, a new Engine on the same
// store, Boot again.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class Node;
class Component;
class ComponentRegistry;
class Resources;
struct TargetRef;
struct ScriptCommand;

// How the app starts the game.
struct GameBoot {
  Resources* resources = nullptr;  // Templates, sprites, texts and sounds; lives for the run.
  // The scene template file to load: from --scene or the script's `# scene:`
  // line, else the game's DefaultScene inside the assets folder.
  std::string sceneFile;
  bool scripted = false;  // A scenario or monkey run: simulated ads, nothing reaches the network.
  bool dev = false;       // Developer tools (the on-screen log console) on.
};

// What the game answered: done, a part this build of the game does not have
// yet (the driver then says so), or an error in the script's request.
struct GameAnswer {
  enum class Kind { Done, Lacks, Error };
  Kind kind = Kind::Done;
  // Lacks: the missing part, as in "the bag" (empty: the driver names the part
  // the line needs). Error: what is wrong, as in
  // "window Window_Bag was never created".
  std::string text;

  static GameAnswer Done() { return {}; }
  static GameAnswer Lacks(std::string part) { return {Kind::Lacks, std::move(part)}; }
  static GameAnswer Error(std::string message) { return {Kind::Error, std::move(message)}; }
};

// One place that `#Name` searches: the loaded mission, one open window, the
// overlay. Objects under another level's root belong to that level, not to this one.
struct SearchLevel {
  std::string label;  // "mission Mission3", "window Window_Bag", "overlay".
  Node* root = nullptr;
};

class GameHost {
 public:
  virtual ~GameHost() = default;

  // The scene template the game starts from when the command line names none,
  // as a file path inside the assets folder ("Scene/Main.json").
  virtual std::string DefaultScene() const = 0;
  // Registers the game's component classes (after the engine's, before any
  // template is read).
  virtual void RegisterComponents(ComponentRegistry& registry) = 0;
  // Builds the game in the engine's scene: loads the scene template, creates the
  // managers, opens the first screen. False, with a logged error, when it cannot.
  virtual bool Boot(Engine& engine, const GameBoot& boot) = 0;
  // Reads the player's settings file from the data folder, once per run, before
  // the first boot; returns the language it names (empty: none). Scripted runs do
  // not call it, so a local file cannot change what a script sees.
  virtual std::string ReadSettings(const std::string& dataDir) = 0;
  // Drops everything that points into the engine (the managers' Instance
  // pointers) before the engine is destroyed.
  virtual void Shutdown() = 0;

  // Where `#Name` searches, in order: for an unscoped target the loaded mission,
  // then the open windows from the topmost down, then the overlay; for
  // `Window_X#Name` or `UIRoot#Name` that window or the overlay only.
  virtual GameAnswer SearchLevels(const TargetRef& target, std::vector<SearchLevel>& out) = 0;
  // The script whose fields `@m_Field`, `Window_X@m_Field` and `UIRoot@m_Field` name.
  virtual GameAnswer FieldOwner(const TargetRef& target, Component*& owner) = 0;
  // The object of an `item:NAME`, `bag:NAME` or `bag:big` target.
  virtual GameAnswer FindNode(const TargetRef& target, Node*& node) = 0;

  // Carries out `start`, `ads` or `remote` (command.word; command.args hold the rest).
  virtual GameAnswer Command(const ScriptCommand& command) = 0;
  // Checks `expect window|mission|bag|selected|panel|flag|banner|rectbanner|dialog`
  // (command.word; command.args hold the rest): sets `holds`, and `got` to what
  // the game shows ("Window_Bag closed", "bag Key, Hammer").
  virtual GameAnswer Check(const ScriptCommand& command, bool& holds, std::string& got) = 0;
};

}  // namespace eng
