// Plays a parsed scenario script against the running app: drives time and the
// pointer, checks expectations, prints `FILE:LINE: expected …, got …` for each
// one that does not hold and a final `N passed, M failed`.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scenario/GameHost.h"
#include "platform/scenario/ScenarioScript.h"

namespace eng {

class ScenarioApp;
class LogCapture;
class Node;

class ScenarioRunner {
 public:
  // Exit statuses of a scenario run.
  static constexpr int kAllPassed = 0;
  static constexpr int kSomeFailed = 1;
  static constexpr int kScriptError = 2;

  ScenarioRunner(ScenarioApp& app, const LogCapture& log, std::FILE* out);

  // Runs every command in order; stops at the first script error.
  int Run(const ParsedScript& script, const std::string& fileName);

  int Passed() const { return m_Passed; }
  int Failed() const { return m_Failed; }

  // Frames needed to cover `seconds` of game time (rounded up).
  static int FramesFor(double seconds);

 private:
  // Each returns false with m_Error set when the line is a script error.
  bool Execute(const ScriptCommand& command);
  bool Pointer(const ScriptCommand& command);
  bool Mark(const ScriptCommand& command);
  bool Expect(const ScriptCommand& command);
  bool ExpectOnTarget(const ScriptCommand& command, bool& holds, std::string& got);
  bool ExpectRecorded(const ScriptCommand& command, bool& holds, std::string& got);
  bool GameLine(const ScriptCommand& command);

  bool ResolvePoint(const ScriptCommand& command, Node*& node, Vec2& point);
  // False with m_Error set unless the answer is Done; `part` names what a game
  // that lacks something without saying what lacks.
  bool Accept(const GameAnswer& answer, const std::string& what, const std::string& part = {});
  bool Fail(std::string message);
  void Frames(int count);
  void KeepRecordsOfThisLife();
  void PrintNewLogLines();

  ScenarioApp& m_App;
  const LogCapture& m_Log;
  std::FILE* m_Out;
  std::string m_FileName;
  std::string m_Error;
  int m_Passed = 0;
  int m_Failed = 0;

  bool m_Pressed = false;
  Vec2 m_Pointer;
  // Where the next screenshot draws the tap ring (`mark T`); one screenshot only.
  std::optional<Vec2> m_Mark;
  size_t m_LogPrinted = 0;

  // What earlier lives of the engine recorded, so checks see across restarts.
  std::vector<std::string> m_Sounds;
  std::string m_LastUrl;
  std::string m_LastEventName;
  std::vector<std::pair<std::string, int>> m_LastEventParams;
  bool m_HasEvent = false;
};

}  // namespace eng
