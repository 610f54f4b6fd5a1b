/*
 * Drives the game with weighted random inputs and judges the run by the problems logged during it.
 * Run calls OneInput once per input; that draws a kind, notes it, queues it on the engine's input
 * and steps frames so the game can react. Points, kinds and lengths come from one seeded
 * generator, so adding, removing or reordering a draw changes all the inputs after it for the same
 * seed. When the inputs are done, Run steps some idle frames and then reads the log capture for
 * its verdict.
 */
#include "platform/scenario/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/scenario/LogCapture.h"
#include "platform/scenario/ScenarioApp.h"
#include "platform/scene/DrawCollector.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// How often each kind of input comes, out of the sum.
enum class InputKind { TapPoint, TapObject, Drag, Hold, Shake, Tilt, Pause, Wait };
struct Weighted {
  InputKind kind;
  int weight;
};
// The weights add up to 100, so each reads as a percentage. OneInput sums the table itself, so a
// changed weight needs no other edit.
constexpr Weighted kMix[] = {
    {InputKind::TapPoint, 18}, {InputKind::TapObject, 32}, {InputKind::Drag, 15},
    {InputKind::Hold, 9},      {InputKind::Shake, 5},      {InputKind::Tilt, 5},
    {InputKind::Pause, 3},     {InputKind::Wait, 13},
};
constexpr size_t kRecentInputs = 12;
constexpr size_t kProblemsShown = 20;
// One second at the app's fixed 60 frames per second, so problems that surface shortly after the
// last input still count.
constexpr int kSettleFrames = 60;
// Keeps the monkey's draws apart from the game's own random source.
constexpr uint64_t kSeedSalt = 0x6d6f6e6b6579ULL;

std::string Point(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return text;
}

}  // namespace

Monkey::Monkey(ScenarioApp& app, const LogCapture& log, uint64_t seed, std::FILE* out)
    : m_App(app), m_Log(log), m_Random(seed ^ kSeedSalt), m_Seed(seed), m_Out(out) {}

int Monkey::Run(long long count) {
  // Problems logged before the run, such as during boot, are not held against the monkey.
  const size_t problemsBefore = m_Log.ProblemCount();
  for (m_Sent = 0; m_Sent < count; ++m_Sent) OneInput();
  Wait(kSettleFrames);

  // These pointers lead into the capture's own vector, which may reallocate when a line is logged,
  // so no frame may be stepped while they are in use.
  std::vector<const LogCapture::Line*> problems;
  size_t seen = 0;
  for (const auto& line : m_Log.Lines()) {
    // The counter moves only on problem lines, because the first test short-circuits. With two
    // earlier problems, those see 0 and 1 and are skipped; the third sees 2 and is kept.
    if (!IsProblem(line.type) || seen++ < problemsBefore) continue;
    problems.push_back(&line);
  }
  std::fprintf(m_Out, "monkey: %lld inputs, seed %llu: %zu problem(s) logged\n", count,
               static_cast<unsigned long long>(m_Seed), problems.size());
  if (problems.empty()) return 0;
  for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    std::fprintf(m_Out, "  [%s] %s\n", LogTypeName(problems[i]->type),
                 problems[i]->message.c_str());
  }
  std::fprintf(m_Out, "last inputs:\n");
  for (const auto& input : m_Recent) std::fprintf(m_Out, "  %s\n", input.c_str());
  std::fflush(m_Out);
  return 1;
}

// Numbers the input from 1, though m_Sent counts from 0, and drops the oldest note once there are
// more than kRecentInputs.
void Monkey::Note(std::string input) {
  std::string line = "#";
  line += std::to_string(m_Sent + 1);
  line += ' ';
  line += input;
  m_Recent.push_back(std::move(line));
  if (m_Recent.size() > kRecentInputs) m_Recent.pop_front();
}

Vec2 Monkey::RandomPoint() {
  const Vec2 screen = m_App.GetEngine().Config().screenSize;
  // Braces evaluate left to right, so x is drawn before y on every compiler.
  return {m_Random.Range(0.0f, screen.x), m_Random.Range(0.0f, screen.y)};
}

Vec2 Monkey::RandomTarget() {
  GraphicWalker walker;
  walker.Walk(m_App.GetEngine().GetScene().Root(), true);
  const auto& entries = walker.Entries();
  // With nothing to aim at, the index draw below would have an empty range.
  if (entries.empty()) return RandomPoint();
  const GraphicEntry& entry =
      entries[static_cast<size_t>(m_Random.RangeInt(0, static_cast<int>(entries.size())))];
  // The centre of the graphic's local rectangle, taken through its transform to the screen.
  return entry.toScreen.Apply(entry.graphic->Rect().LocalRect().Center());
}

void Monkey::Wait(int frames) {
  for (int i = 0; i < frames; ++i) m_App.StepFrame();
}

void Monkey::Tap(Vec2 at) {
  Input& input = m_App.GetEngine().GetInput();
  input.QueuePointerDown(at);
  // Down and up go into separate frames, so the press is processed before the release.
  Wait(1);
  input.QueuePointerUp(at);
  Wait(1);
}

void Monkey::Drag(Vec2 from, Vec2 by, int frames) {
  Input& input = m_App.GetEngine().GetInput();
  input.QueuePointerDown(from);
  Wait(1);
  // Starting at 1 makes the last move land on the end point: over 4 frames the moves reach 25, 50,
  // 75 and 100 percent of the way.
  for (int k = 1; k <= frames; ++k) {
    input.QueuePointerMove(from + by * (static_cast<float>(k) / static_cast<float>(frames)));
    Wait(1);
  }
  input.QueuePointerUp(from + by);
  Wait(1);
}

void Monkey::Hold(Vec2 at, int frames) {
  Input& input = m_App.GetEngine().GetInput();
  input.QueuePointerDown(at);
  Wait(frames);
  input.QueuePointerUp(at);
  Wait(1);
}

// Picks a kind by walking the weights. A pick of 55 loses 18 for TapPoint and 32 for TapObject,
// leaving 5, which is below 15, so the input is a Drag.
void Monkey::OneInput() {
  int total = 0;
  for (const Weighted& w : kMix) total += w.weight;
  int pick = m_Random.RangeInt(0, total);
  InputKind kind = InputKind::Wait;
  for (const Weighted& w : kMix) {
    if (pick < w.weight) {
      kind = w.kind;
      break;
    }
    pick -= w.weight;
  }

  Engine& engine = m_App.GetEngine();
  switch (kind) {
    case InputKind::TapPoint:
    case InputKind::TapObject: {
      const Vec2 at = kind == InputKind::TapPoint ? RandomPoint() : RandomTarget();
      Note("tap at " + Point(at));
      Tap(at);
      break;
    }
    case InputKind::Drag: {
      // About 60 percent of drags start on an object; the offset below is not clamped, so a drag
      // may end off the screen.
      const Vec2 from = m_Random.Next01() < 0.6f ? RandomTarget() : RandomPoint();
      const Vec2 by{m_Random.Range(-320.0f, 320.0f), m_Random.Range(-480.0f, 480.0f)};
      const int frames = m_Random.RangeInt(1, 50);
      Note("drag from " + Point(from) + " by " + Point(by) + " over " + std::to_string(frames) +
           " frames");
      Drag(from, by, frames);
      break;
    }
    case InputKind::Hold: {
      const Vec2 at = RandomTarget();
      const int frames = m_Random.RangeInt(6, 150);
      Note("hold at " + Point(at) + " for " + std::to_string(frames) + " frames");
      Hold(at, frames);
      break;
    }
    case InputKind::Shake:
      Note("shake");
      engine.GetInput().Shake({0.0f, 1.0f, 0.0f});
      Wait(2);
      break;
    case InputKind::Tilt: {
      // Now and then back to upright, so the game also sees the ordinary case.
      const bool upright = m_Random.Next01() < 0.3f;
      // The random components are not normalised, so the reading can be weaker or stronger than 1
      // g.
      const Vec3 g = upright ? Vec3{0.0f, -1.0f, 0.0f}
                             : Vec3{m_Random.Range(-1.0f, 1.0f), m_Random.Range(-1.0f, 1.0f),
                                    m_Random.Range(-1.0f, 1.0f)};
      char tilt[96];
      std::snprintf(tilt, sizeof tilt, "tilt to (%.2f, %.2f, %.2f)", static_cast<double>(g.x),
                    static_cast<double>(g.y), static_cast<double>(g.z));
      Note(tilt);
      engine.GetInput().SetAcceleration(g);
      Wait(1);
      break;
    }
    case InputKind::Pause: {
      // May be 0, which pauses and resumes with no frame between.
      const int frames = m_Random.RangeInt(0, 30);
      Note("pause for " + std::to_string(frames) + " frames");
      engine.SendApplicationPause(true);
      Wait(frames);
      m_App.GetEngine().SendApplicationPause(false);
      Wait(1);
      break;
    }
    case InputKind::Wait: {
      const int frames = m_Random.RangeInt(1, 60);
      Note("wait " + std::to_string(frames) + " frames");
      Wait(frames);
      break;
    }
  }
}

}  // namespace eng
