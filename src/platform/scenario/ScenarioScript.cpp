/*
 * Turns script text into checked commands, line by line. ParseScenario trims a line, splits it
 * into words and passes them to ParseCommand, which looks the first word up in two tables: one
 * gives the kind, the other a rule. The rule drives a LineParser over the remaining words, filling
 * the command's target, numbers, count and value or leaving a message. `store` and `expect` branch
 * off earlier, because a second word decides what they mean. The first bad line ends the parse,
 * and its number travels out with the message.
 */
#include "platform/scenario/ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace eng {

namespace {

// The carriage return counts as blank, so a script with Windows line endings reads the same: `tap
// #A\r` gives the words `tap` and `#A`. The newline is absent because ParseScenario has already
// cut the source there.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// `# scene: FILE` names the scene template; any other comment names nothing.
std::string SceneDirective(std::string_view comment) {
  constexpr std::string_view kKey = "scene:";
  // Drops the `#`, which the caller has already seen in front. `# scene: a.txt` becomes `scene:
  // a.txt` after trimming and yields `a.txt`.
  comment.remove_prefix(1);
  comment = Trim(comment);
  // A comment shorter than the key is no problem here: substr clamps the length, and the shorter
  // piece compares unequal.
  if (comment.substr(0, kKey.size()) != kKey) return {};
  // A bare `# scene:` gives an empty name, which ParseScenario cannot tell from no directive, so a
  // later comment may still name the scene.
  return std::string(Trim(comment.substr(kKey.size())));
}

// Reads the words of one command and fills the command, or says what is wrong.
class LineParser {
 public:
  // Keeps references to both objects, so they must outlive the parser. The command's args have to
  // be filled in before a rule runs.
  LineParser(ScriptCommand& command, std::string& error) : m_Cmd(command), m_Error(error) {}

  // The result is false in every case, so a rule can end with `return p.Fail(...)`.
  bool Fail(const std::string& message) {
    m_Error = message;
    return false;
  }

  // Both bounds are inclusive and the command word itself is not counted. Rules call this first in
  // their && chains because the readers below index args without a bounds check.
  bool Count(size_t min, size_t max, const char* usage) {
    const size_t n = m_Cmd.args.size();
    if (n >= min && n <= max) return true;
    return Fail(std::string("usage: ") + usage);
  }

  bool Target(size_t i) {
    m_Cmd.hasTarget = true;
    // ParseTarget writes its own message straight into m_Error, so no Fail is needed here.
    return ParseTarget(m_Cmd.args[i], m_Cmd.target, m_Error);
  }

  bool Number(size_t i, const char* what) {
    double v = 0.0;
    if (!ParseScriptNumber(m_Cmd.args[i], v)) {
      return Fail(std::string("bad number '") + m_Cmd.args[i] + "' for " + what);
    }
    // Appends, so a value's place in numbers depends on the order of the calls and not on its
    // place in args: in `hold #A 2` the seconds are args[1] but numbers[0].
    m_Cmd.numbers.push_back(static_cast<float>(v));
    return true;
  }

  bool Seconds(size_t i) {
    if (!Number(i, "seconds")) return false;
    // Number has just appended this value, so the last element is the one to check. Both ends of
    // the range are allowed: 3600 passes, 3601 fails.
    const float s = m_Cmd.numbers.back();
    if (s < 0.0f || s > kMaxScriptSeconds) {
      return Fail("seconds must be between 0 and " +
                  std::to_string(static_cast<int>(kMaxScriptSeconds)) + ", got '" + m_Cmd.args[i] +
                  "'");
    }
    return true;
  }

  // Reads the words from `from` up to but not including `from + count`, and stops at the first bad
  // one. The caller's Count must already cover that range.
  bool Numbers(size_t from, size_t count, const char* what) {
    for (size_t i = from; i < from + count; ++i) {
      if (!Number(i, what)) return false;
    }
    return true;
  }

  bool Int(size_t i, long long min, long long max, const char* what) {
    long long v = 0;
    // The range tests run after a successful parse, thanks to the short circuit, so v is then the
    // number written. Forms such as `1.5` or `1e3` fail in ParseScriptInt.
    if (!ParseScriptInt(m_Cmd.args[i], v) || v < min || v > max) {
      return Fail(std::string("bad ") + what + " '" + m_Cmd.args[i] + "' (a whole number from " +
                  std::to_string(min) + " to " + std::to_string(max) + ")");
    }
    m_Cmd.count = v;
    return true;
  }

  bool Choice(size_t i, const char* yesWord, const char* noWord) {
    const std::string& w = m_Cmd.args[i];
    if (w == yesWord || w == noWord) {
      // The first word offered is the one that means yes, so each rule sets the sense by argument
      // order: `open` for a window, `on` for music, `success` for an outcome.
      m_Cmd.yes = w == yesWord;
      return true;
    }
    return Fail("expected '" + std::string(yesWord) + "' or '" + noWord + "', got '" + w + "'");
  }

  ScriptCommand& m_Cmd;
  std::string& m_Error;
};

using Rule = std::function<bool(LineParser&)>;

// Built once, on the first call. Its words must match the `kinds` table in ParseCommand: a word
// found there but missing here makes `rules.at` throw, and one present here alone is listed as
// known yet refused.
const std::map<std::string, Rule>& CommandRules() {
  static const std::map<std::string, Rule> rules = {
      {"wait", [](LineParser& p) { return p.Count(1, 1, "wait SECONDS") && p.Seconds(0); }},
      {"frames",
       [](LineParser& p) {
         // The cap works out as 3600 * 60 = 216000 frames, the longest allowed wait counted at 60
         // frames a second.
         return p.Count(1, 1, "frames N") &&
                p.Int(0, 0, static_cast<long long>(kMaxScriptSeconds * 60.0), "frame count");
       }},
      {"tap", [](LineParser& p) { return p.Count(1, 1, "tap TARGET") && p.Target(0); }},
      {"press", [](LineParser& p) { return p.Count(1, 1, "press TARGET") && p.Target(0); }},
      {"move", [](LineParser& p) { return p.Count(1, 1, "move TARGET") && p.Target(0); }},
      {"release", [](LineParser& p) { return p.Count(0, 0, "release"); }},
      {"hold",
       [](LineParser& p) {
         return p.Count(2, 2, "hold TARGET SECONDS") && p.Target(0) && p.Seconds(1);
       }},
      {"drag",
       [](LineParser& p) {
         // Three words leave the time out, four give it. Numbers reads args[1] and args[2], the
         // two distances, so the seconds come third either way.
         if (!p.Count(3, 4, "drag TARGET DX DY [SECONDS]") || !p.Target(0) ||
             !p.Numbers(1, 2, "the drag distance")) {
           return false;
         }
         if (p.m_Cmd.args.size() == 4) return p.Seconds(3);
         // Stands in for the missing time, so numbers has three entries in both forms: `drag #A 10
         // -5` gives 10, -5 and 0.3.
         p.m_Cmd.numbers.push_back(0.3f);
         return true;
       }},
      {"accel",
       [](LineParser& p) {
         return p.Count(3, 3, "accel X Y Z") && p.Numbers(0, 3, "the acceleration");
       }},
      {"shake", [](LineParser& p) { return p.Count(0, 0, "shake"); }},
      {"pause", [](LineParser& p) { return p.Count(0, 0, "pause"); }},
      {"resume", [](LineParser& p) { return p.Count(0, 0, "resume"); }},
      {"restart", [](LineParser& p) { return p.Count(0, 0, "restart"); }},
      {"log", [](LineParser& p) { return p.Count(0, 0, "log"); }},
      {"screenshot",
       [](LineParser& p) {
         if (!p.Count(1, 1, "screenshot FILE.png")) return false;
         const std::string& file = p.m_Cmd.args[0];
         // Five characters is the shortest name with something before the suffix, as in `a.png`.
         // Testing the size first also keeps `size() - 4` from wrapping around on a shorter word.
         // The comparison is case-sensitive, so `a.PNG` is refused.
         if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0) {
           return p.Fail("a screenshot is a .png file, got '" + file + "'");
         }
         p.m_Cmd.value = file;
         return true;
       }},
      {"mark", [](LineParser& p) { return p.Count(1, 1, "mark TARGET") && p.Target(0); }},
      {"start", [](LineParser& p) { return p.Count(1, 1, "start MissionN"); }},
      {"outcome",
       [](LineParser& p) {
         return p.Count(1, 1, "outcome success|failure") && p.Choice(0, "success", "failure");
       }},
      {"ads",
       [](LineParser& p) {
         // Just the number of words is checked here; the words themselves stay in args unread.
         return p.Count(1, 3,
                        "ads video=ready|none|fail fallback=ready|none banner=loads|never, "
                        "or ads watch|skip|close");
       }},
      {"remote", [](LineParser& p) { return p.Count(1, 1, "remote BODY | remote fail"); }},
  };
  return rules;
}

// Reads the second word of a `store` line and shifts it out of args, so the counts and indexes
// below start at the key.
bool StoreRule(LineParser& p) {
  auto& args = p.m_Cmd.args;
  if (args.empty()) return p.Fail("usage: store set KEY V | store delete KEY | store wipe");
  // A copy, because the erase on the next line would change or destroy the string a reference
  // pointed to.
  const std::string sub = args[0];
  args.erase(args.begin());
  p.m_Cmd.word = "store " + sub;
  if (sub == "set") {
    if (!p.Count(2, 2, "store set KEY V")) return false;
    p.m_Cmd.value = args[0];
    p.m_Cmd.kind = CommandKind::StoreSet;
    // The value must fit an int although count is wider. For `store set coins 5` args now holds
    // `coins` and `5`, so index 1 is the number and count becomes 5.
    return p.Int(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                 "store value");
  }
  if (sub == "delete") {
    if (!p.Count(1, 1, "store delete KEY")) return false;
    p.m_Cmd.value = args[0];
    p.m_Cmd.kind = CommandKind::StoreDelete;
    return true;
  }
  if (sub == "wipe") {
    p.m_Cmd.kind = CommandKind::StoreWipe;
    return p.Count(0, 0, "store wipe");
  }
  return p.Fail("unknown store command '" + sub + "' (set, delete or wipe)");
}

// What the word after `expect` leads to: the kind put on the command, and the rule that reads the
// words behind it.
struct ExpectRule {
  ExpectKind kind;
  Rule rule;
};

// For checks on a state that is either on or off; `yes` on the command then holds the state the
// script expects.
bool TargetChoice(LineParser& p, const char* usage) {
  return p.Count(2, 2, usage) && p.Target(0) && p.Choice(1, "yes", "no");
}

bool TargetNumbers(LineParser& p, size_t count, const char* usage, const char* what) {
  // The extra one is the target word in front of the numbers. `expect pos #A 3 4` has a count of
  // 2, so three words are required and reading starts at index 1.
  return p.Count(count + 1, count + 1, usage) && p.Target(0) && p.Numbers(1, count, what);
}

// Text with spaces has to be quoted in the script, or it arrives as several words and fails the
// count.
bool OneValue(LineParser& p, const char* usage) {
  if (!p.Count(1, 1, usage)) return false;
  p.m_Cmd.value = p.m_Cmd.args[0];
  return true;
}

// The name alone is a full expectation; each further word adds a KEY=V pair. Pairs keep their
// written order, and a repeated key is stored twice.
bool EventRule(LineParser& p) {
  if (p.m_Cmd.args.empty()) return p.Fail("usage: expect event NAME [K=V ...]");
  p.m_Cmd.value = p.m_Cmd.args[0];
  for (size_t i = 1; i < p.m_Cmd.args.size(); ++i) {
    const std::string& kv = p.m_Cmd.args[i];
    const size_t eq = kv.find('=');
    long long v = 0;
    // The order of the tests matters: the position is checked before it is used to cut the word,
    // and v is compared once it has been parsed. The split is at the first `=`, so `a=b=3` fails
    // on the value `b=3`, `=3` on its empty key and `a=` on its empty value.
    if (eq == std::string::npos || eq == 0 || !ParseScriptInt(kv.substr(eq + 1), v) ||
        v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      return p.Fail("bad event parameter '" + kv + "' (KEY=whole number)");
    }
    p.m_Cmd.params.emplace_back(kv.substr(0, eq), static_cast<int>(v));
  }
  return true;
}

// Words marked ExpectKind::Game share that one kind, so the command's word and args are what tell
// them apart later. Their rules check little more than the shape of the line.
const std::map<std::string, ExpectRule>& ExpectRules() {
  static const std::map<std::string, ExpectRule> rules = {
      {"active",
       {ExpectKind::Active,
        [](LineParser& p) { return TargetChoice(p, "expect active TARGET yes|no"); }}},
      {"hittable",
       {ExpectKind::Hittable,
        [](LineParser& p) { return TargetChoice(p, "expect hittable TARGET yes|no"); }}},
      {"interactable",
       {ExpectKind::Interactable,
        [](LineParser& p) { return TargetChoice(p, "expect interactable TARGET yes|no"); }}},
      {"alpha",
       {ExpectKind::Alpha,
        [](LineParser& p) { return TargetNumbers(p, 1, "expect alpha TARGET A", "alpha"); }}},
      {"fill",
       {ExpectKind::Fill,
        [](LineParser& p) {
          return TargetNumbers(p, 1, "expect fill TARGET F", "the fill amount");
        }}},
      {"pos",
       {ExpectKind::Pos,
        [](LineParser& p) {
          return TargetNumbers(p, 2, "expect pos TARGET X Y", "the position");
        }}},
      {"scale",
       {ExpectKind::Scale,
        [](LineParser& p) {
          return TargetNumbers(p, 3, "expect scale TARGET X Y Z", "the scale");
        }}},
      {"rot",
       {ExpectKind::Rot,
        [](LineParser& p) {
          return TargetNumbers(p, 3, "expect rot TARGET X Y Z", "the rotation");
        }}},
      {"color",
       {ExpectKind::Color,
        [](LineParser& p) {
          return TargetNumbers(p, 4, "expect color TARGET R G B A", "the colour");
        }}},
      {"text",
       {ExpectKind::Text,
        [](LineParser& p) {
          if (!p.Count(2, 2, "expect text TARGET \"TEXT\"") || !p.Target(0)) return false;
          // May be empty: `""` in the script still counts as a word, so a line can expect a blank
          // text.
          p.m_Cmd.value = p.m_Cmd.args[1];
          return true;
        }}},
      {"hit",
       {ExpectKind::Hit,
        [](LineParser& p) { return p.Count(1, 1, "expect hit TARGET") && p.Target(0); }}},
      {"sprite",
       {ExpectKind::Sprite,
        [](LineParser& p) {
          if (!p.Count(2, 2, "expect sprite TARGET ID|none") || !p.Target(0)) return false;
          p.m_Cmd.value = p.m_Cmd.args[1];
          // The value keeps the word `none` as well, so the flag has to be looked at before the
          // value is taken as an id.
          p.m_Cmd.none = p.m_Cmd.value == "none";
          return true;
        }}},
      {"log", {ExpectKind::Log, [](LineParser& p) { return OneValue(p, "expect log \"TEXT\""); }}},
      {"nolog",
       {ExpectKind::NoLog, [](LineParser& p) { return OneValue(p, "expect nolog \"TEXT\""); }}},
      {"sound",
       {ExpectKind::Sound, [](LineParser& p) { return OneValue(p, "expect sound NAME"); }}},
      {"nosound",
       {ExpectKind::NoSound, [](LineParser& p) { return OneValue(p, "expect nosound NAME"); }}},
      {"url", {ExpectKind::Url, [](LineParser& p) { return OneValue(p, "expect url \"TEXT\""); }}},
      {"music",
       {ExpectKind::Music,
        [](LineParser& p) {
          return p.Count(1, 1, "expect music on|off") && p.Choice(0, "on", "off");
        }}},
      {"store",
       {ExpectKind::Store,
        [](LineParser& p) {
          if (!p.Count(2, 2, "expect store KEY V|missing")) return false;
          p.m_Cmd.value = p.m_Cmd.args[0];
          // `missing` takes the place of a number and leaves count at 0. That makes `yes` the way
          // to tell an absent key from a stored 0.
          p.m_Cmd.yes = p.m_Cmd.args[1] != "missing";
          if (!p.m_Cmd.yes) return true;
          return p.Int(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                       "store value");
        }}},
      {"event", {ExpectKind::Event, EventRule}},
      // The game's own checks; the game reads their words.
      {"window",
       {ExpectKind::Game,
        [](LineParser& p) {
          // The window's name stays in args[0] unchecked; `yes` is true for `open`.
          return p.Count(2, 2, "expect window W open|closed") && p.Choice(1, "open", "closed");
        }}},
      {"mission",
       {ExpectKind::Game,
        [](LineParser& p) { return p.Count(1, 1, "expect mission MissionN|none"); }}},
      {"bag", {ExpectKind::Game, [](LineParser&) { return true; }}},
      {"selected",
       {ExpectKind::Game,
        [](LineParser& p) { return p.Count(1, 1, "expect selected NAME|none"); }}},
      {"panel",
       {ExpectKind::Game,
        [](LineParser& p) {
          // The index goes into count and may be negative, as the full int range is accepted.
          return p.Count(1, 1, "expect panel I") &&
                 p.Int(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                       "panel index");
        }}},
      {"flag",
       {ExpectKind::Game,
        [](LineParser& p) {
          return p.Count(2, 2, "expect flag NAME true|false") && p.Choice(1, "true", "false");
        }}},
      {"banner",
       {ExpectKind::Game,
        [](LineParser& p) {
          return p.Count(1, 1, "expect banner shown|hidden") && p.Choice(0, "shown", "hidden");
        }}},
      {"rectbanner",
       {ExpectKind::Game,
        [](LineParser& p) {
          return p.Count(1, 1, "expect rectbanner shown|hidden") && p.Choice(0, "shown", "hidden");
        }}},
      {"dialog",
       {ExpectKind::Game,
        [](LineParser& p) { return p.Count(1, 1, "expect dialog \"TEXT\"|none"); }}},
  };
  return rules;
}

// A word as an error message shows it: long garbage is cut short.
std::string Shown(const std::string& word) {
  constexpr size_t kMaxShown = 40;
  return word.size() <= kMaxShown ? word : word.substr(0, kMaxShown) + "...";
}

// Joins with a comma before every word but the first: `a` and `b` give `a, b`.
std::string KnownWords(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// A template because the two rule tables hold different value types. A std::map iterates in key
// order, so the words come out sorted.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
  std::vector<std::string> out;
  for (const auto& entry : map) out.push_back(entry.first);
  return out;
}

bool ParseExpect(LineParser& p) {
  ScriptCommand& cmd = p.m_Cmd;
  if (cmd.args.empty()) return p.Fail("usage: expect WHAT ...");
  // Replaces `expect` with the word of the check and shifts args, so the rules see the target at
  // index 0, just as those of plain commands do.
  cmd.word = cmd.args[0];
  cmd.args.erase(cmd.args.begin());
  const auto& rules = ExpectRules();
  const auto it = rules.find(cmd.word);
  if (it == rules.end()) {
    return p.Fail("unknown expectation '" + Shown(cmd.word) +
                  "' (known: " + KnownWords(Keys(rules)) + ")");
  }
  cmd.expect = it->second.kind;
  return it->second.rule(p);
}

// Needs word and args filled in by the caller. On false the command may be half filled and `error`
// holds the message.
bool ParseCommand(ScriptCommand& cmd, std::string& error) {
  LineParser p(cmd, error);
  if (cmd.word == "expect") {
    cmd.kind = CommandKind::Expect;
    return ParseExpect(p);
  }
  if (cmd.word == "store") return StoreRule(p);

  // The last four words share CommandKind::Game, so whoever carries them out has to go by the
  // command's word.
  static const std::map<std::string, CommandKind> kinds = {
      {"wait", CommandKind::Wait},
      {"frames", CommandKind::Frames},
      {"tap", CommandKind::Tap},
      {"press", CommandKind::Press},
      {"release", CommandKind::Release},
      {"move", CommandKind::Move},
      {"hold", CommandKind::Hold},
      {"drag", CommandKind::Drag},
      {"accel", CommandKind::Accel},
      {"shake", CommandKind::Shake},
      {"pause", CommandKind::Pause},
      {"resume", CommandKind::Resume},
      {"restart", CommandKind::Restart},
      {"log", CommandKind::Log},
      {"screenshot", CommandKind::Screenshot},
      {"mark", CommandKind::Mark},
      {"start", CommandKind::Game},
      {"outcome", CommandKind::Game},
      {"ads", CommandKind::Game},
      {"remote", CommandKind::Game},
  };
  const auto kind = kinds.find(cmd.word);
  const auto& rules = CommandRules();
  if (kind == kinds.end()) {
    std::vector<std::string> known = Keys(rules);
    // These two have no entry in the rule table, so they are added by hand to complete the list,
    // after the sorted words.
    known.push_back("store");
    known.push_back("expect");
    return p.Fail("unknown command '" + Shown(cmd.word) + "' (known: " + KnownWords(known) + ")");
  }
  cmd.kind = kind->second;
  return rules.at(cmd.word)(p);
}

}  // namespace

// Works on the line as written and not on args, so quotes and escapes stay visible. A command of
// another kind gives back its whole line.
std::string ScriptCommand::Claim() const {
  std::string_view rest = text;
  if (kind == CommandKind::Expect) {
    rest.remove_prefix(std::string_view("expect").size());
    rest = Trim(rest);
  }
  return std::string(rest);
}

bool SplitScriptWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    bool quoted = false;
    // A blank ends the word unless a quote is open. Quotes may start in the middle of a word: `a"b
    // c"d` becomes the single word `ab cd`.
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
      const char c = line[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (quoted && c == '\\' && i + 1 < line.size() &&
                 (line[i + 1] == '"' || line[i + 1] == '\\')) {
        // Steps onto the escaped character, and the loop's own increment then moves past it, so an
        // escaped quote does not close the word. Other backslashes are kept as they are, inside
        // quotes and out.
        word += line[++i];
      } else {
        word += c;
      }
    }
    if (quoted) {
      error = "the quote opened here is not closed";
      return false;
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool ParseScenario(std::string_view source, ParsedScript& out, ScriptError& error) {
  out.commands.clear();
  out.scene.clear();
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (source.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    source.remove_prefix(kByteOrderMark.size());
  }
  int lineNumber = 0;
  size_t pos = 0;
  // Uses <= so that a last line without a newline is read too. On the last line `end` is the
  // source size and `pos` becomes one more, which ends the loop.
  while (pos <= source.size()) {
    const size_t end = std::min(source.find('\n', pos), source.size());
    const std::string_view line = Trim(source.substr(pos, end - pos));
    pos = end + 1;
    // Counted before blank lines and comments are skipped, so the number matches the line in an
    // editor, starting at 1.
    ++lineNumber;
    if (line.empty()) continue;
    // A `#` makes a comment at the start of a line and nowhere else; further along it belongs to a
    // target, as in `tap #Name`.
    if (line.front() == '#') {
      // The first directive that gives a name wins, and none is read once a command has been
      // stored.
      if (out.commands.empty() && out.scene.empty()) out.scene = SceneDirective(line);
      continue;
    }

    ScriptCommand cmd;
    cmd.line = lineNumber;
    cmd.text = std::string(line);
    std::vector<std::string> words;
    std::string message;
    if (!SplitScriptWords(line, words, message)) {
      // The commands before the bad line are still in `out` at this point, so callers must go by
      // the result.
      error = {lineNumber, message};
      return false;
    }
    // There is at least one word: the trimmed line is not empty, and even `""` produces one.
    cmd.word = words.front();
    cmd.args.assign(words.begin() + 1, words.end());
    if (!ParseCommand(cmd, message)) {
      error = {lineNumber, message};
      return false;
    }
    out.commands.push_back(std::move(cmd));
  }
  return true;
}

}  // namespace eng
