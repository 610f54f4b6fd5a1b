// A scenario script, parsed: one command per line, with its words checked and
// its numbers and targets read, so a typo stops the run before anything plays.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scenario/ScenarioTarget.h"

namespace eng {

enum class CommandKind {
  Wait,
  Frames,
  Tap,
  Press,
  Release,
  Move,
  Hold,
  Drag,
  Accel,
  Shake,
  Pause,
  Resume,
  Restart,
  StoreSet,
  StoreDelete,
  StoreWipe,
  Screenshot,
  Mark,
  Log,
  Expect,
  // Lines only the game can carry out (`start`, `ads`, `remote`).
  Game,
};

enum class ExpectKind {
  Active,
  Alpha,
  Hittable,
  Interactable,
  Text,
  Pos,
  Scale,
  Rot,
  Hit,
  Log,
  NoLog,
  Sound,
  NoSound,
  Music,
  Url,
  Store,
  Sprite,
  Fill,
  Color,
  Event,
  // Expectations only the game can answer (`window`, `mission`, `bag`, ...).
  Game,
};

struct ScriptCommand {
  int line = 0;
  std::string text;  // The line as written, without surrounding blanks.
  CommandKind kind = CommandKind::Log;
  ExpectKind expect = ExpectKind::Game;
  // The command word (`tap`), or for an expectation its word (`alpha`).
  std::string word;
  // The words after `word`, quotes removed.
  std::vector<std::string> args;

  bool hasTarget = false;
  TargetRef target;
  std::vector<float> numbers;  // Seconds, offsets, expected values, in the order written.
  long long count = 0;         // Frame counts and store values.
  bool yes = false;            // yes/on; for `expect store`: false when `missing`.
  bool none = false;           // `expect sprite T none`.
  std::string value;           // Key, name, file, text or sprite id.
  std::vector<std::pair<std::string, int>> params;  // `expect event NAME K=V`.

  // What an expectation claims, as written ("alpha #Btn_Open 0").
  std::string Claim() const;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  // From a `# scene: FILE` comment before the first command: the scene template
  // the script plays on, relative to the script's folder. Empty for the game's own.
  std::string scene;
};

// Splits one line into words; a word in double quotes may hold spaces (\" and
// \\ inside quotes stand for a quote and a backslash). False on an open quote.
bool SplitScriptWords(std::string_view line, std::vector<std::string>& words, std::string& error);

// Parses a whole script; false with the first error.
bool ParseScenario(std::string_view source, ParsedScript& out, ScriptError& error);

// The longest wait a single line may ask for, in seconds of game time.
constexpr double kMaxScriptSeconds = 3600.0;

}  // namespace eng
