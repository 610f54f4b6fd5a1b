/*
 * Pins down in which frame a routine runs and what stops it. The fixture builds an engine with one
 * node carrying an Owner component; the tests start routines on that owner, move time forward by
 * calling engine.Frame with a fixed step, and compare tick counts or frame numbers. Since the step
 * is fixed, the expected numbers follow from counting frames and not from the speed of the
 * machine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Owner : public Component {
 public:
  const char* ClassName() const override { return "Owner"; }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() {
    node = engine.GetScene().Root().CreateChild("Owner");
    owner = node->AddComponent<Owner>();
  }
  // Runs frames until `done` or the limit; returns the number of frames run.
  int FramesUntil(const bool& done, int limit = 600) {
    int frames = 0;
    // `done` is a reference that the routine changes during Frame, so it is read afresh on each
    // pass. The limit keeps a routine that never finishes from hanging the test: 600 frames are 10
    // seconds of engine time.
    while (!done && frames < limit) {
      engine.Frame(kFrame);
      ++frames;
    }
    return frames;
  }
  Engine engine;
  Node* node = nullptr;
  Owner* owner = nullptr;
};

struct DelayCase {
  float seconds;
  int frames;  // The frame (counted from the start call) in which the action runs.
};

class RoutineDelay : public RoutineTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(RoutineDelay, RunsInTheFirstFrameAfterTheTimeHasPassed) {
  bool done = false;
  owner->StartRoutine(Routine::After(GetParam().seconds, [&] { done = true; }));
  EXPECT_FALSE(done) << "never inside the call that started it";
  EXPECT_EQ(FramesUntil(done), GetParam().frames);
}

// Delays round up to whole frames, with at least one: 0.5 s is 30 frames, 1.01 s is 60.6 and so
// runs in frame 61, and 0 s still waits for the first frame.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineDelay,
                         ::testing::Values(DelayCase{0.0f, 1}, DelayCase{1.0f / 60.0f, 1},
                                           DelayCase{0.5f, 30}, DelayCase{1.0f, 60},
                                           DelayCase{1.01f, 61}));

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFrame) {
  bool done = false;
  owner->StartRoutine(Routine::NextFrame([&] { done = true; }));
  EXPECT_EQ(FramesUntil(done), 1);
}

TEST_F(RoutineTest, StepsChainWaitsOfEveryKind) {
  std::vector<uint64_t> frames;
  bool gate = false;
  bool done = false;
  owner->StartRoutine(Routine::Steps({
      [&] {
        frames.push_back(engine.GetClock().FrameCount());
        return Wait::NextFrame();
      },
      [&] {
        frames.push_back(engine.GetClock().FrameCount());
        return Wait::Until([&] { return gate; });
      },
      [&] {
        frames.push_back(engine.GetClock().FrameCount());
        done = true;
        return Wait::Done();
      },
  }));
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  gate = true;
  FramesUntil(done);
  // The first step runs inside StartRoutine, before any frame; the second runs in frame 1. The
  // gate opens after frame 5, so the third step runs in frame 6.
  EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1, 6}));
}

TEST_F(RoutineTest, EveryRunsAtOnceThenOnEachInterval) {
  int ticks = 0;
  owner->StartRoutine(Routine::Every(1.0f, [&] { ++ticks; }));
  EXPECT_EQ(ticks, 1);
  for (int i = 0; i < 180; ++i) engine.Frame(kFrame);
  // 180 frames are 3 seconds: one tick at the start and one per second make 4.
  EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, StopsByHandleByNameAndAll) {
  int a = 0, b = 0, c = 0;
  // A zero interval ticks once on starting and once in each frame.
  RoutineHandle ha = owner->StartRoutine(Routine::Every(0.0f, [&] { ++a; }), "a");
  owner->StartRoutine(Routine::Every(0.0f, [&] { ++b; }), "b");
  owner->StartRoutine(Routine::Every(0.0f, [&] { ++b; }), "b");
  owner->StartRoutine(Routine::Every(0.0f, [&] { ++c; }), "c");
  engine.Frame(kFrame);
  owner->StopRoutine(ha);
  owner->StopRoutines("b");  // Every run under that name stops.
  engine.Frame(kFrame);
  // Each routine ticks at its start and in the first frame, so a has 2 and the two b routines have
  // 4 together; c also runs in the second frame and reaches 3.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 3);
  owner->StopAllRoutines();
  engine.Frame(kFrame);
  EXPECT_EQ(c, 3);
  owner->StopRoutine(ha);  // Stopping an ended routine has no effect.
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
  int ticks = 0;
  owner->StartRoutine(Routine::Every(0.0f, [&] { ++ticks; }));
  node->SetActive(false);
  engine.Frame(kFrame);
  EXPECT_EQ(ticks, 1);

  node->SetActive(true);
  owner->StartRoutine(Routine::Every(0.0f, [&] { ++ticks; }));
  node->Destroy();
  engine.Frame(kFrame);
  // The new routine adds its starting tick, 1 + 1 = 2, and Destroy ends it before the next frame
  // can add another.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveComponentDoesNotStart) {
  node->SetActive(false);
  bool ran = false;
  RoutineHandle h = owner->StartRoutine(Routine::NextFrame([&] { ran = true; }));
  // The refusal shows in the returned handle, which is not valid.
  EXPECT_FALSE(h.Valid());
  engine.Frame(kFrame);
  EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, RoutineStartedFromAStepWaitsForALaterFrame) {
  std::vector<uint64_t> frames;
  owner->StartRoutine(Routine::NextFrame([&] {
    owner->StartRoutine(
        Routine::NextFrame([&] { frames.push_back(engine.GetClock().FrameCount()); }));
  }));
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  // The outer action runs in frame 1 and starts the inner routine, which must wait for frame 2
  // even though frame 1 is still being processed. Frame 3 adds nothing, as NextFrame runs once.
  EXPECT_EQ(frames, (std::vector<uint64_t>{2}));
}

}  // namespace
}  // namespace eng
