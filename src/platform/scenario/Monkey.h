// The monkey tester: random taps, drags and holds at random points and on random
// hit-testable objects, shakes, tilts, pauses and waits, all from one seed. A
// run fails on any error, assert or exception the game logs meanwhile (crashes
// and sanitizer reports end the process on their own).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace eng {

class ScenarioApp;
class LogCapture;

class Monkey {
 public:
  Monkey(ScenarioApp& app, const LogCapture& log, uint64_t seed, std::FILE* out);

  // Sends `count` inputs, then lets the game settle for a second. Returns 0 when
  // nothing was logged as a problem, else 1 (with the problems and the last
  // inputs printed).
  int Run(long long count);

 private:
  void OneInput();
  Vec2 RandomPoint();
  // A point on a random hit-testable object, else a random point.
  Vec2 RandomTarget();
  void Tap(Vec2 at);
  void Drag(Vec2 from, Vec2 by, int frames);
  void Hold(Vec2 at, int frames);
  void Wait(int frames);
  void Note(std::string input);

  ScenarioApp& m_App;
  const LogCapture& m_Log;
  Random m_Random;
  uint64_t m_Seed;
  std::FILE* m_Out;
  std::deque<std::string> m_Recent;
  long long m_Sent = 0;
};

}  // namespace eng
