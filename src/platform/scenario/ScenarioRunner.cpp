/*
 * Runs a parsed scenario script against the live app, command by command, and reports which
 * expectations held. Run hands each command to Execute, which drives input, the store or the app
 * itself, or passes the line to the game or to Expect. Two kinds of failure stay apart: a false
 * return means the line could not be carried out and ends the script with m_Error, while an
 * expectation that does not hold is only counted and printed. Pointer state, the pending mark and
 * the sounds, address and event kept from earlier engine lives are held in members between
 * commands.
 */
#include "platform/scenario/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/scenario/LogCapture.h"
#include "platform/scenario/ScenarioApp.h"
#include "platform/scenario/TargetResolver.h"
#include "platform/scene/Button.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/scene/Raycaster.h"
#include "platform/services/Recording.h"

namespace eng {

namespace {

// Must match the fixed 1/60 s step of ScenarioApp::StepFrame, or waits and drags last a different
// time than the script says.
constexpr double kFramesPerSecond = 60.0;
constexpr float kAlphaTolerance = 0.01f;
constexpr float kPosTolerance = 0.5f;
constexpr float kScaleTolerance = 0.01f;
constexpr float kAngleTolerance = 0.5f;
// The extra g a `shake` adds to Y for one physics step.
constexpr Vec3 kShakeJerk{0.0f, 1.0f, 0.0f};

// Prints up to three decimals without trailing zeros: 1.5 gives "1.5", 2 gives "2", and 100 keeps
// its zeros because the point stops the trimming. A tiny negative such as -0.0001 prints as
// "-0.000", is trimmed to "-0" and ends as "0".
std::string Num(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Nums(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    if (!out.empty()) out += ' ';
    out += Num(v);
  }
  return out;
}

std::string YesNo(bool v) { return v ? "yes" : "no"; }
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The small extra lets a difference that sits right at the tolerance pass despite float rounding.
bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance + 1e-6f; }

bool NearAngle(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  d = std::min(d, 360.0f - d);
  return d <= kAngleTolerance + 1e-4f;
}

// The graphic whose colour and hit-testing "T's image or label" means.
Graphic* GraphicOf(const Node& node) {
  // An image wins over a label when the object has both; any other graphic is the last resort.
  if (auto* image = node.GetComponent<Image>()) return image;
  if (auto* text = node.GetComponent<Text>()) return text;
  return node.GetComponent<Graphic>();
}

// A label on the object, else the first one beneath it (a button's caption).
Text* LabelOf(const Node& node) {
  if (auto* own = node.GetComponent<Text>()) return own;
  return node.GetComponentInChildren<Text>(true);
}

std::string PlayedList(const std::vector<std::string>& sounds) {
  if (sounds.empty()) return "nothing played";
  std::string out = "played";
  for (size_t i = 0; i < sounds.size(); ++i) out += (i == 0 ? " " : ", ") + sounds[i];
  return out;
}

// Gives the event name followed by its parameters, as in "name key=3".
std::string EventText(const std::string& name, const std::vector<std::pair<std::string, int>>& p) {
  std::string out = name;
  for (const auto& kv : p) out += " " + kv.first + "=" + std::to_string(kv.second);
  return out;
}

// The part of the game a game-level line needs, for builds without a game.
std::string PartForLine(const ScriptCommand& command) {
  // Accept uses this wording only when the answer names no part itself, as when there is no game
  // at all.
  const std::string& w = command.word;
  if (w == "start" || w == "mission" || w == "panel") return "the missions";
  if (w == "ads" || w == "banner" || w == "rectbanner") return "the ads";
  if (w == "remote") return "the remote ad switch";
  if (w == "window") return "the windows";
  if (w == "bag" || w == "selected") return "the bag";
  if (w == "flag") return "the game settings (AppConst)";
  if (w == "dialog") return "the overlay (UIRoot)";
  return "the game";
}

std::string LineName(const ScriptCommand& command) {
  return command.kind == CommandKind::Expect ? "expect " + command.word : command.word;
}

}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioApp& app, const LogCapture& log, std::FILE* out)
    : m_App(app), m_Log(log), m_Out(out) {}

// Rounds up, so a short positive time still gets a frame: 0.01 s is 0.6 of a frame and becomes 1.
// Zero and negative times give none.
int ScenarioRunner::FramesFor(double seconds) {
  if (seconds <= 0.0) return 0;
  // The tolerance keeps 0.5 s at 30 frames despite rounding in the product.
  return static_cast<int>(std::ceil(seconds * kFramesPerSecond - 1e-6));
}

// Stops at the first line that cannot be carried out, since later lines would run from a state the
// script did not intend. Failed expectations do not stop it; they only decide the exit code at the
// end.
int ScenarioRunner::Run(const ParsedScript& script, const std::string& fileName) {
  m_FileName = fileName;
  for (const ScriptCommand& command : script.commands) {
    if (Execute(command)) continue;
    std::fprintf(m_Out, "%s:%d: error: %s\n", m_FileName.c_str(), command.line, m_Error.c_str());
    std::fprintf(m_Out, "%d passed, %d failed\n", m_Passed, m_Failed);
    std::fflush(m_Out);
    return kScriptError;
  }
  std::fprintf(m_Out, "%d passed, %d failed\n", m_Passed, m_Failed);
  std::fflush(m_Out);
  return m_Failed == 0 ? kAllPassed : kSomeFailed;
}

// Returns false so that callers can record the message and leave in one statement, or use it as
// the right side of an "or".
bool ScenarioRunner::Fail(std::string message) {
  m_Error = std::move(message);
  return false;
}

// Turns the game's or the resolver's answer into this class's true or false. A Lacks answer is
// worded with its own text if it has one, else with `part`; an Error text goes through unchanged.
bool ScenarioRunner::Accept(const GameAnswer& answer, const std::string& what,
                            const std::string& part) {
  switch (answer.kind) {
    case GameAnswer::Kind::Done:
      return true;
    case GameAnswer::Kind::Lacks:
      return Fail("\"" + what + "\" needs " + (answer.text.empty() ? part : answer.text) +
                  ", which this build does not have yet");
    case GameAnswer::Kind::Error:
      return Fail(answer.text);
  }
  return true;
}

void ScenarioRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) m_App.StepFrame();
}

// Saves what the recording services hold before a restart replaces the engine that owns them.
// Sounds are added to those still unchecked, while for addresses and events only the newest is
// kept; a life without either leaves the older one in place. A service that is not a recorder
// fails its cast and is skipped.
void ScenarioRunner::KeepRecordsOfThisLife() {
  Engine& engine = m_App.GetEngine();
  if (auto* audio = dynamic_cast<RecordingAudio*>(&engine.Audio())) {
    for (auto& clip : audio->TakePlayed()) m_Sounds.push_back(std::move(clip));
  }
  if (auto* urls = dynamic_cast<RecordingUrlOpener*>(&engine.Urls())) {
    if (!urls->Opened().empty()) m_LastUrl = urls->Opened().back();
  }
  if (auto* analytics = dynamic_cast<RecordingAnalytics*>(&engine.GetAnalytics())) {
    if (!analytics->Events().empty()) {
      m_HasEvent = true;
      m_LastEventName = analytics->Events().back().name;
      m_LastEventParams = analytics->Events().back().params;
    }
  }
}

void ScenarioRunner::PrintNewLogLines() {
  const auto& lines = m_Log.Lines();
  // m_LogPrinted stays between calls, so each `log` command prints only the lines added since the
  // previous one.
  for (; m_LogPrinted < lines.size(); ++m_LogPrinted) {
    const auto& line = lines[m_LogPrinted];
    std::fprintf(m_Out, "  [%s] %s\n", LogTypeName(line.type), line.message.c_str());
  }
}

// Returns false only when the line could not be carried out, with the reason in m_Error.
bool ScenarioRunner::Execute(const ScriptCommand& command) {
  Engine& engine = m_App.GetEngine();
  switch (command.kind) {
    case CommandKind::Wait:
      Frames(FramesFor(command.numbers[0]));
      return true;
    case CommandKind::Frames:
      Frames(static_cast<int>(command.count));
      return true;
    case CommandKind::Tap:
    case CommandKind::Press:
    case CommandKind::Release:
    case CommandKind::Move:
    case CommandKind::Hold:
    case CommandKind::Drag:
      return Pointer(command);
    case CommandKind::Accel:
      // This and the shake, pause and resume cases step no frame themselves; the script has to
      // wait before it can see their effect.
      engine.GetInput().SetAcceleration(
          {command.numbers[0], command.numbers[1], command.numbers[2]});
      return true;
    case CommandKind::Shake:
      engine.GetInput().Shake(kShakeJerk);
      return true;
    case CommandKind::Pause:
      engine.SendApplicationPause(true);
      return true;
    case CommandKind::Resume:
      engine.SendApplicationPause(false);
      return true;
    case CommandKind::Restart:
      // Must come before Restart, while the old engine's recorders can still be read.
      KeepRecordsOfThisLife();
      // A held finger and an unused mark belong to the old life. After this, `release` is an error
      // until a new press.
      m_Pressed = false;
      m_Mark.reset();
      if (!m_App.Restart()) return Fail("the game did not start again after restart (see the log)");
      return true;
    case CommandKind::StoreSet:
      engine.GetStore().SetInt(command.value, static_cast<int>(command.count));
      return true;
    case CommandKind::StoreDelete:
      engine.GetStore().DeleteKey(command.value);
      return true;
    case CommandKind::StoreWipe:
      engine.GetStore().DeleteAll();
      return true;
    case CommandKind::Screenshot: {
      // A mark serves one screenshot, so it is cleared even when the drawing fails.
      const std::optional<Vec2> mark = m_Mark;
      m_Mark.reset();
      if (m_App.SaveScreenshot(command.value, mark)) return true;
      return Fail("cannot draw the screenshot " + command.value +
                  ": this run's backend has no offscreen renderer (see the log)");
    }
    case CommandKind::Mark:
      return Mark(command);
    case CommandKind::Log:
      PrintNewLogLines();
      return true;
    case CommandKind::Expect:
      return Expect(command);
    case CommandKind::Game:
      return GameLine(command);
  }
  return true;
}

bool ScenarioRunner::GameLine(const ScriptCommand& command) {
  GameHost* game = m_App.Game();
  // A missing game is treated as a Lacks answer with no text, so the error names the part this
  // line needs.
  const GameAnswer answer = game == nullptr ? GameAnswer::Lacks({}) : game->Command(command);
  return Accept(answer, command.word, PartForLine(command));
}

// Finds the target's node, then its point on the screen. The node is dereferenced only after Find
// has been accepted, and callers must not keep the pointer across frames, which may destroy it.
bool ScenarioRunner::ResolvePoint(const ScriptCommand& command, Node*& node, Vec2& point) {
  TargetResolver resolver(m_App.GetEngine(), m_App.Game(), m_App.Registry());
  const TargetRef& target = command.target;
  if (!Accept(resolver.Find(target, node), target.text, TargetResolver::PartFor(target))) {
    return false;
  }
  return Accept(resolver.ScreenPoint(target, *node, point), target.text);
}

// A mark shows where the finger will go, so it obeys the finger's rules: an
// inactive target cannot be marked either.
bool ScenarioRunner::Mark(const ScriptCommand& command) {
  Node* node = nullptr;
  Vec2 point;
  if (!ResolvePoint(command, node, point)) return false;
  if (!node->ActiveInHierarchy()) {
    return Fail(command.target.text + " (" + node->Path() +
                ") is inactive: a finger cannot reach it, so it cannot be marked");
  }
  // A second mark before the screenshot replaces the first.
  m_Mark = point;
  return true;
}

// Plays one finger. Only Press leaves m_Pressed set, and Move and Release need it; Tap, Hold and
// Drag press and lift within the call. Each queued event is followed by at least one frame, so the
// game handles it before the next one is sent.
bool ScenarioRunner::Pointer(const ScriptCommand& command) {
  Input& input = m_App.GetEngine().GetInput();
  if (command.kind == CommandKind::Release) {
    if (!m_Pressed) return Fail("release without a pressed pointer (press first)");
    // Lifts where the finger last was, from the press or the latest move, so `release` needs no
    // target.
    input.QueuePointerUp(m_Pointer);
    m_Pressed = false;
    Frames(1);
    return true;
  }

  Node* node = nullptr;
  Vec2 point;
  if (!ResolvePoint(command, node, point)) return false;
  if (!node->ActiveInHierarchy()) {
    return Fail(command.target.text + " (" + node->Path() +
                ") is inactive: a finger cannot reach it");
  }
  if (command.kind == CommandKind::Move) {
    if (!m_Pressed) return Fail("move needs a pressed pointer (press first)");
    input.QueuePointerMove(point);
    m_Pointer = point;
    Frames(1);
    return true;
  }
  // There is a single pointer, so a second press must wait for the release.
  if (m_Pressed) return Fail(command.word + " while the pointer is still pressed (release first)");

  // The press may destroy the target: read what the drag needs first.
  const Canvas* canvas = CanvasFor(*node);
  // Drag distances are written in layout units but the pointer moves in screen pixels. Without a
  // canvas, one unit counts as one pixel.
  const float pixelsPerUnit = canvas != nullptr ? canvas->PixelsPerLayoutUnit() : 1.0f;
  node = nullptr;
  input.QueuePointerDown(point);
  m_Pointer = point;
  switch (command.kind) {
    case CommandKind::Press:
      m_Pressed = true;
      Frames(1);
      return true;
    case CommandKind::Tap:
      Frames(1);
      break;
    case CommandKind::Hold:
      // At least one frame passes between down and up, even for a hold of 0 seconds.
      Frames(std::max(1, FramesFor(command.numbers[0])));
      break;
    case CommandKind::Drag: {
      Frames(1);
      // At 2 pixels per unit, a drag of 100 units moves the finger 200 pixels.
      const Vec2 distance = Vec2{command.numbers[0], command.numbers[1]} * pixelsPerUnit;
      // A drag of 0.5 s makes 30 moves; one of 0 s still makes a single move, which also keeps the
      // division below away from zero.
      const int steps = std::max(1, FramesFor(command.numbers[2]));
      for (int k = 1; k <= steps; ++k) {
        // Each position is worked out from the start point rather than added to the last, so
        // rounding does not build up and the final step covers the whole distance.
        m_Pointer = point + distance * (static_cast<float>(k) / static_cast<float>(steps));
        input.QueuePointerMove(m_Pointer);
        Frames(1);
      }
      break;
    }
    default:
      break;
  }
  // Shared end of Tap, Hold and Drag; after a drag, m_Pointer is the end point, so the finger
  // lifts there.
  input.QueuePointerUp(m_Pointer);
  Frames(1);
  return true;
}

// Sends the check to the game, to the target's node or to the run's records, then scores it. A
// claim that does not hold still returns true, because the line itself was carried out; false
// means the check could not be made.
bool ScenarioRunner::Expect(const ScriptCommand& command) {
  bool holds = false;
  std::string got;
  bool ok = true;
  if (command.expect == ExpectKind::Game) {
    GameHost* game = m_App.Game();
    ok = Accept(game == nullptr ? GameAnswer::Lacks({}) : game->Check(command, holds, got),
                LineName(command), PartForLine(command));
  } else if (command.hasTarget) {
    ok = ExpectOnTarget(command, holds, got);
  } else {
    ok = ExpectRecorded(command, holds, got);
  }
  if (!ok) return false;
  if (holds) {
    ++m_Passed;
  } else {
    ++m_Failed;
    std::fprintf(m_Out, "%s:%d: expected %s, got %s\n", m_FileName.c_str(), command.line,
                 command.Claim().c_str(), got.c_str());
  }
  return true;
}

// Reads one property of the target's node, setting `got` for the report and `holds` for the score.
// Unlike Pointer it does not turn down an inactive node, so a script can also check that something
// is inactive. No frame is stepped here, so the node stays valid throughout.
bool ScenarioRunner::ExpectOnTarget(const ScriptCommand& command, bool& holds, std::string& got) {
  const TargetRef& target = command.target;
  TargetResolver resolver(m_App.GetEngine(), m_App.Game(), m_App.Registry());
  Node* node = nullptr;
  if (!Accept(resolver.Find(target, node), target.text, TargetResolver::PartFor(target))) {
    return false;
  }
  const auto& n = command.numbers;

  // Both helpers fill their argument, or record the error and return false when the component is
  // missing. That makes a check on the wrong kind of object a script error, not a failed
  // expectation.
  const auto needGraphic = [&](Graphic*& g) {
    g = GraphicOf(*node);
    return g != nullptr || Fail(target.text + " (" + node->Path() + ") has no image or label");
  };
  const auto needImage = [&](Image*& image) {
    image = node->GetComponent<Image>();
    return image != nullptr || Fail(target.text + " (" + node->Path() + ") has no image");
  };

  switch (command.expect) {
    case ExpectKind::Active:
      got = YesNo(node->ActiveInHierarchy());
      // Takes the parents into account: an object under an inactive parent counts as inactive.
      holds = node->ActiveInHierarchy() == command.yes;
      return true;
    case ExpectKind::Alpha: {
      Graphic* g = nullptr;
      if (!needGraphic(g)) return false;
      got = Num(g->color.a);
      // An alpha of 0.495 matches an expected 0.5, as the difference stays within 0.01.
      holds = Near(g->color.a, n[0], kAlphaTolerance);
      return true;
    }
    case ExpectKind::Hittable: {
      Graphic* g = nullptr;
      if (!needGraphic(g)) return false;
      got = YesNo(g->raycastTarget);
      holds = g->raycastTarget == command.yes;
      return true;
    }
    case ExpectKind::Color: {
      Graphic* g = nullptr;
      if (!needGraphic(g)) return false;
      const Color& c = g->color;
      got = Nums({c.r, c.g, c.b, c.a});
      holds = Near(c.r, n[0], kAlphaTolerance) && Near(c.g, n[1], kAlphaTolerance) &&
              Near(c.b, n[2], kAlphaTolerance) && Near(c.a, n[3], kAlphaTolerance);
      return true;
    }
    case ExpectKind::Interactable: {
      const auto* button = node->GetComponent<Button>();
      if (button == nullptr) return Fail(target.text + " (" + node->Path() + ") has no button");
      got = YesNo(button->interactable);
      holds = button->interactable == command.yes;
      return true;
    }
    case ExpectKind::Text: {
      const Text* label = LabelOf(*node);
      if (label == nullptr) return Fail(target.text + " (" + node->Path() + ") has no label");
      got = Quoted(label->text);
      holds = label->text == command.value;
      return true;
    }
    case ExpectKind::Pos: {
      // This is the layout position held in the node's rect, not the screen point a tap would use.
      const Vec2 p = node->Rect().anchoredPosition;
      got = Nums({p.x, p.y});
      holds = Near(p.x, n[0], kPosTolerance) && Near(p.y, n[1], kPosTolerance);
      return true;
    }
    case ExpectKind::Scale: {
      const Vec3 s = node->Rect().localScale;
      got = Nums({s.x, s.y, s.z});
      holds = Near(s.x, n[0], kScaleTolerance) && Near(s.y, n[1], kScaleTolerance) &&
              Near(s.z, n[2], kScaleTolerance);
      return true;
    }
    case ExpectKind::Rot: {
      const Vec3 r = node->Rect().localEulerAngles;
      got = Nums({r.x, r.y, r.z});
      // Angles are compared axis by axis, so the same orientation written with other Euler angles
      // does not match.
      holds = NearAngle(r.x, n[0]) && NearAngle(r.y, n[1]) && NearAngle(r.z, n[2]);
      return true;
    }
    case ExpectKind::Sprite: {
      Image* image = nullptr;
      if (!needImage(image)) return false;
      const Sprite* shown = image->ActiveSprite();
      got = shown == nullptr ? "none" : shown->id;
      // When no sprite is expected, only a null one passes; otherwise null is ruled out before its
      // id is read.
      holds = command.none ? shown == nullptr : (shown != nullptr && shown->id == command.value);
      return true;
    }
    case ExpectKind::Fill: {
      Image* image = nullptr;
      if (!needImage(image)) return false;
      got = Num(image->fillAmount);
      holds = Near(image->fillAmount, n[0], kAlphaTolerance);
      return true;
    }
    case ExpectKind::Hit: {
      Vec2 point;
      // Tests the same point a tap on this target would use.
      if (!Accept(resolver.ScreenPoint(target, *node, point), target.text)) return false;
      Raycaster raycaster;
      const Graphic* top = raycaster.RaycastTopmost(m_App.GetEngine().GetScene(), point);
      const Node* hit = top != nullptr ? &top->GetNode() : nullptr;
      got = hit == nullptr ? "nothing" : hit->Path();
      // A hit on a child counts, such as a caption drawn over its button. A hit on a parent or on
      // an unrelated object covering the target does not.
      holds = hit != nullptr && (hit == node || hit->IsDescendantOf(node));
      return true;
    }
    default:
      break;
  }
  return Fail("expect " + command.word + " takes no target");
}

// Checks that need no node: the log, sounds, music, the last address, the store and the last
// analytics event. Where a recorder starts afresh with each engine, the copies made by
// KeepRecordsOfThisLife fill in for earlier lives.
bool ScenarioRunner::ExpectRecorded(const ScriptCommand& command, bool& holds, std::string& got) {
  Engine& engine = m_App.GetEngine();
  switch (command.expect) {
    case ExpectKind::Log:
    case ExpectKind::NoLog: {
      const bool seen = m_Log.Contains(command.value);
      got = seen ? "a line containing it" : "no such line";
      // One comparison serves both forms: the check holds if the line was seen and wanted, or
      // neither. The capture spans restarts, so an unwanted line from an earlier life still fails
      // it.
      holds = seen == (command.expect == ExpectKind::Log);
      return true;
    }
    case ExpectKind::Sound:
    case ExpectKind::NoSound: {
      auto* audio = dynamic_cast<RecordingAudio*>(&engine.Audio());
      if (audio == nullptr) return Fail("this run's audio does not record what it plays");
      // Adds the newest clips to those left over from before a restart, so the check covers every
      // sound since the previous sound check.
      for (auto& clip : audio->TakePlayed()) m_Sounds.push_back(std::move(clip));
      const bool played =
          std::find(m_Sounds.begin(), m_Sounds.end(), command.value) != m_Sounds.end();
      got = PlayedList(m_Sounds);
      holds = played == (command.expect == ExpectKind::Sound);
      // Any sound check empties the list, whether it held or not. If one tap plays two clips, a
      // check for the first also uses up the second.
      m_Sounds.clear();
      return true;
    }
    case ExpectKind::Music: {
      const bool playing = engine.Audio().IsMusicPlaying();
      got = playing ? "on" : "off";
      holds = playing == command.yes;
      return true;
    }
    case ExpectKind::Url: {
      auto* urls = dynamic_cast<RecordingUrlOpener*>(&engine.Urls());
      if (urls == nullptr) return Fail("this run's browser does not record what it opens");
      // Prefers an address opened in this life and falls back to the one kept across the restart.
      const std::string last = urls->Opened().empty() ? m_LastUrl : urls->Opened().back();
      got = last.empty() ? "no address opened" : Quoted(last);
      // The script may give just part of the address, but an empty record never matches.
      holds = !last.empty() && last.find(command.value) != std::string::npos;
      return true;
    }
    case ExpectKind::Store: {
      const Store& store = engine.GetStore();
      const bool has = store.HasKey(command.value);
      got = has ? std::to_string(store.GetInt(command.value, 0)) : "missing";
      // GetInt returns 0 for a missing key, so HasKey is tested too; otherwise expecting 0 would
      // pass on a key that was never set. Without `yes`, the check holds only if the key is
      // absent.
      holds = command.yes ? (has && store.GetInt(command.value, 0) == command.count) : !has;
      return true;
    }
    case ExpectKind::Event: {
      auto* analytics = dynamic_cast<RecordingAnalytics*>(&engine.GetAnalytics());
      if (analytics == nullptr) return Fail("this run's usage statistics are not recorded");
      // Starts from the event kept across restarts and replaces it if this life has recorded one.
      // Only the newest event is checked, so an earlier match does not count.
      std::string name = m_LastEventName;
      std::vector<std::pair<std::string, int>> params = m_LastEventParams;
      bool any = m_HasEvent;
      if (!analytics->Events().empty()) {
        any = true;
        name = analytics->Events().back().name;
        params = analytics->Events().back().params;
      }
      got = any ? EventText(name, params) : "no event";
      holds = any && name == command.value;
      // Each wanted pair must appear in the event with the same value. Extra parameters are
      // allowed and order does not matter: wanting a=1 matches an event with b=2 and a=1.
      for (const auto& want : command.params) {
        const bool match = std::any_of(params.begin(), params.end(), [&](const auto& kv) {
          return kv.first == want.first && kv.second == want.second;
        });
        holds = holds && match;
      }
      return true;
    }
    default:
      break;
  }
  return Fail("expect " + command.word + " needs a target");
}

}  // namespace eng
