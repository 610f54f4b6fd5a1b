// The game-wide scheduler: delayed actions by frame and by time, and named routines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ShellHarness.h"
#include "game/CoroutineManager.h"

namespace nudge::test {
namespace {

// Schedules actions and routines on the game's one scheduler and reads back the order in which
// they ran. Each action appends a word to log, so both the moment and the sequence can be compared
// after a number of frames. The frame counts rest on 60 frames to a second. Delayed actions run
// once and are done, while named routines go on until their name is replaced or removed.
class ShellScheduler : public ::testing::Test {
 protected:
  CoroutineManager& Scheduler() { return *CoroutineManager::Instance; }
  ShellGame game;
  std::vector<std::string> log;
};

TEST_F(ShellScheduler, AFrameDelayWaitsExactlyOneFrameWhateverTheNumber) {
  // Integers choose the frame overload, and the number is ignored: 5 waits one frame, just as 0
  // does.
  for (int frames : {0, 1, 5}) {
    log.clear();
    Scheduler().DelayStart(frames, [this] { log.push_back("ran"); });
    EXPECT_TRUE(log.empty()) << frames;
    game.Frame();
    EXPECT_EQ(log.size(), 1u) << frames;
    // Five more frames show that the action neither repeats nor runs late for the case of 5.
    game.Frames(5);
    EXPECT_EQ(log.size(), 1u) << frames;
  }
}

TEST_F(ShellScheduler, ATimeDelayRunsInTheFirstFrameAtOrAfterItsTime) {
  Scheduler().DelayStart(1.0f, [this] { log.push_back("one"); });
  Scheduler().DelayStart(0.0f, [this] { log.push_back("zero"); });
  Scheduler().DelayStart(0.5, [this] { log.push_back("half"); });
  EXPECT_TRUE(log.empty());
  game.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
  game.Frames(28);  // 29 frames: just short of half a second.
  EXPECT_EQ(log.size(), 1u);
  game.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "half"}));
  // This makes 59 frames, about 0.983 seconds, so the action due at 1.0 waits for the 60th.
  game.Frames(29);
  EXPECT_EQ(log.size(), 2u);
  game.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "half", "one"}));
  game.Wait(2.0f);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ShellScheduler, AWaitThatIsNoTimeRunsOnTheNextFrame) {
  eng::ScopedLogCapture logs;
  // NaN compares false with every number, so a plain check of elapsed time would never let this
  // action run.
  Scheduler().DelayStart(std::numeric_limits<float>::quiet_NaN(), [this] { log.push_back("nan"); });
  Scheduler().DelayStart(-3.0f, [this] { log.push_back("negative"); });
  game.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"nan", "negative"}));
  EXPECT_EQ(logs.Count(eng::LogType::Warning, "Delayed action"), 2u);
}

TEST_F(ShellScheduler, ANamedRoutineIsReplacedOrRemovedByItsName) {
  auto ticker = [this](std::string name) {
    return eng::Routine::Every(0.1f, [this, name] { log.push_back(name); });
  };
  Scheduler().AddCoroutine("Timer", ticker("first"));
  Scheduler().AddCoroutine("Timer", ticker("second"));
  // Every runs its action as soon as it is added and then at each interval, so the replaced
  // routine has logged once before it goes.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Scheduler().m_Coroutines.size(), 1u);
  log.clear();
  game.Wait(0.35f);
  // Ticks fall at 0.1, 0.2 and 0.3 seconds within 0.35. No "first" among them means the old
  // routine really stopped.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "second", "second"}));

  Scheduler().RemoveCoroutine("Never added");
  Scheduler().RemoveCoroutine("Timer");
  EXPECT_TRUE(Scheduler().m_Coroutines.empty());
  log.clear();
  game.Wait(0.5f);
  EXPECT_TRUE(log.empty());
}

TEST_F(ShellScheduler, ARoutineThatEndedKeepsItsRecordUntilItsNameIsReused) {
  Scheduler().AddCoroutine("Once", eng::Routine::NextFrame([this] { log.push_back("once"); }));
  game.Frames(2);
  EXPECT_EQ(log.size(), 1u);
  // An entry here does not mean that the routine is still running; the map's size is no count of
  // live routines.
  EXPECT_EQ(Scheduler().m_Coroutines.count("Once"), 1u);
  Scheduler().RemoveCoroutine("Once");
  EXPECT_TRUE(Scheduler().m_Coroutines.empty());
}

}  // namespace
}  // namespace nudge::test
