// Single tweens: kinds, loops, delays, callbacks, control and lifetime.
#include <functional>
#include <memory>

#include "TweenFixture.h"
#include "platform/core/Log.h"

namespace eng::tweentest {
namespace {

// Runs single tweens through simulated time and checks what they write to the fixture's components
// and which callbacks they fire. A typical test makes a tween, advances the engine with Run or
// with one Frame, then compares the component's value, the handle's state and the journal. Notes
// and inline callbacks append to that journal in firing order, so comparing it checks order as
// well as number. The kind and loop tests walk tables of cases on one shared fixture, so each case
// first resets the value it animates. Later tests cover handles whose tween, target or engine is
// gone.
std::vector<float> Floats(Vec2 v) { return {v.x, v.y}; }
std::vector<float> Floats(Vec3 v) { return {v.x, v.y, v.z}; }
std::vector<float> Floats(Color c) { return {c.r, c.g, c.b, c.a}; }

// One row of the kinds table. The lambdas receive the fixture as a parameter, so rows need no
// captures. `halfway` and `end` need one entry per float that `read` returns, in the same order.
struct KindCase {
  const char* name;
  std::function<void(TweenTest&)> setUp;  // Start values, before the tween is made.
  std::function<Tween(TweenTest&)> make;  // A 1 s tween.
  std::function<std::vector<float>(TweenTest&)> read;
  std::vector<float> halfway;
  std::vector<float> end;
};

// Adds nothing to the fixture; it gives the tests of tween kinds a suite name of their own.
class TweenKinds : public TweenTest {};

TEST_F(TweenKinds, EachKindRunsFromItsStartToItsEnd) {
  const KindCase cases[] = {
      {"anchored position",
       [](TweenTest& t) {
         // Each component moves by itself: halfway is 10 + (110 - 10) * 0.5 = 60 and 20 + (-80 -
         // 20) * 0.5 = -30.
         t.rect->anchoredPosition = {10, 20};
       },
       [](TweenTest& t) {
         return tween::AnchorPos(*t.rect, {110, -80}, 1);
       },
       [](TweenTest& t) { return Floats(t.rect->anchoredPosition); },
       {60, -30},
       {110, -80}},
      {"anchored X",
       [](TweenTest& t) {
         // Y starts at a value other than zero, so a single-axis tween that also wrote the other
         // axis would show up as something else than 20.
         t.rect->anchoredPosition = {10, 20};
       },
       [](TweenTest& t) { return tween::AnchorPosX(*t.rect, 30, 1); },
       [](TweenTest& t) { return Floats(t.rect->anchoredPosition); },
       {20, 20},
       {30, 20}},
      {"anchored Y",
       [](TweenTest& t) {
         t.rect->anchoredPosition = {10, 20};
       },
       [](TweenTest& t) { return tween::AnchorPosY(*t.rect, -80, 1); },
       [](TweenTest& t) { return Floats(t.rect->anchoredPosition); },
       {10, -30},
       {10, -80}},
      {"size",
       [](TweenTest& t) {
         t.rect->sizeDelta = {100, 100};
       },
       [](TweenTest& t) {
         return tween::Size(*t.rect, {200, 50}, 1);
       },
       [](TweenTest& t) { return Floats(t.rect->sizeDelta); },
       {150, 75},
       {200, 50}},
      {"scale on three axes",
       [](TweenTest& t) {
         t.rect->localScale = {1, 1, 1};
       },
       [](TweenTest& t) {
         // Axes move independently: y goes 1 + (1.5 - 1) * 0.5 = 1.25 while x and z shrink to 0.5.
         // Later tests pass a single number instead of a Vec3.
         return tween::Scale(*t.rect, Vec3{0, 1.5f, 0}, 1);
       },
       [](TweenTest& t) { return Floats(t.rect->localScale); },
       {0.5f, 1.25f, 0.5f},
       {0, 1.5f, 0}},
      // 350 -> 10 goes up through 360 and ends on the 10 it was given.
      {"rotation the shortest way",
       [](TweenTest& t) {
         t.rect->localEulerAngles = {0, 0, 350};
       },
       [](TweenTest& t) {
         // The plain difference is 10 - 350 = -340; the shorter turn is +20, hence 360 halfway.
         // The end is compared exactly, so finishing on the equivalent 370 would fail.
         return tween::Rotate(*t.rect, {0, 0, 10}, 1);
       },
       [](TweenTest& t) { return Floats(t.rect->localEulerAngles); },
       {0, 0, 360},
       {0, 0, 10}},
      {"rotation beyond 360",
       [](TweenTest& t) {
         t.rect->localEulerAngles = {0, 0, 0};
       },
       [](TweenTest& t) {
         // The shortest way from 0 to -360 is no turn at all. This mode keeps the full turn, so
         // halfway reads -180.
         return tween::Rotate(*t.rect, {0, 0, -360}, 1, RotateMode::Beyond360);
       },
       [](TweenTest& t) { return Floats(t.rect->localEulerAngles); },
       {0, 0, -180},
       {0, 0, -360}},
      {"rotation added to the current one",
       [](TweenTest& t) {
         t.rect->localEulerAngles = {0, 0, 30};
       },
       [](TweenTest& t) {
         // The given angle is an offset here, not a destination: 30 - 90 = -60 at the end and 30 -
         // 45 = -15 halfway.
         return tween::Rotate(*t.rect, {0, 0, -90}, 1, RotateMode::AddLocal);
       },
       [](TweenTest& t) { return Floats(t.rect->localEulerAngles); },
       {0, 0, -15},
       {0, 0, -60}},
      {"colour",
       [](TweenTest& t) { t.swatch->color = Color::White(); },
       [](TweenTest& t) { return tween::To(*t.swatch, t.swatch->color, Color(0, 0.5f, 1, 0), 1); },
       [](TweenTest& t) { return Floats(t.swatch->color); },
       {0.5f, 0.75f, 1, 0.5f},
       {0, 0.5f, 1, 0}},
      {"one float (alpha, fill)",
       [](TweenTest& t) { t.swatch->fill = 0; },
       [](TweenTest& t) { return tween::To(*t.swatch, t.swatch->fill, 1.0f, 1); },
       [](TweenTest& t) { return std::vector<float>{t.swatch->fill}; },
       {0.5f},
       {1}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp(*this);
    // Linear makes half the time half the distance, which the `halfway` numbers rely on; the
    // default ease would already be at three quarters.
    Tween t = c.make(*this).SetEase(Ease::Linear);
    Run(0.5f);
    const std::vector<float> halfway = c.read(*this);
    Run(0.5f);
    const std::vector<float> end = c.read(*this);
    // An assertion that stops the test, since the loop below uses this size to index the expected
    // vectors too.
    ASSERT_EQ(halfway.size(), c.halfway.size());
    for (size_t i = 0; i < halfway.size(); ++i) {
      // Halfway values come from interpolation and may carry rounding, but the last update has to
      // land on the exact end value.
      EXPECT_NEAR(halfway[i], c.halfway[i], 1e-4f) << "component " << i;
      EXPECT_EQ(end[i], c.end[i]) << "component " << i;
    }
    // Finished tweens go by default, so nothing is left to write to the same component during the
    // next row.
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenKinds, WorldMoveReadsAMovingDestinationWhenItStarts) {
  Node* parent = engine.GetScene().Root().CreateChild("Parent");
  // The shifted, doubled parent makes the piece's local coordinates differ from its world ones, so
  // a move that mixed up the two spaces would miss the slot.
  parent->Rect().anchoredPosition = {100, 0};
  parent->Rect().localScale = {2, 2, 1};
  Node* piece = parent->CreateChild("Child");
  Node* slot = engine.GetScene().Root().CreateChild("Slot");
  slot->Rect().anchoredPosition = {0, 0};

  tween::WorldMove(piece->Rect(), slot->Rect(), 1).SetEase(Ease::Linear).SetDelay(0.5f);
  slot->Rect().anchoredPosition = {-50, 40};  // Moved during the delay: the move goes there.
  // Half a second of delay and half of the move. The piece starts at world (100, 0), so it reads
  // 100 + (-50 - 100) * 0.5 = 25 and 40 * 0.5 = 20.
  Run(1.0f);
  EXPECT_NEAR(piece->Rect().WorldPosition().x, 25.0f, 1e-3f);
  EXPECT_NEAR(piece->Rect().WorldPosition().y, 20.0f, 1e-3f);
  Run(0.5f);
  EXPECT_NEAR(piece->Rect().WorldPosition().x, -50.0f, 1e-3f);
  EXPECT_NEAR(piece->Rect().WorldPosition().y, 40.0f, 1e-3f);
}

TEST_F(TweenKinds, DefaultEaseIsOutQuadAndSnappingRounds) {
  tween::AnchorPosX(*rect, 100, 1);
  Run(0.5f);
  // OutQuad is 1 - (1 - t)^2, so at t = 0.5 it gives 0.75 and X is 75. A linear default would give
  // 50.
  EXPECT_FLOAT_EQ(X(), 75.0f);
  Run(0.5f);
  tween::AnchorPosX(*rect, 1, 1).SetEase(Ease::Linear).SetSnapping(true);
  Run(0.75f);  // 100 + (1 - 100) * 0.75 = 25.75
  EXPECT_EQ(X(), 26.0f);
}

// Sample times count from the start of the tween and must rise, because the test runs the
// difference between neighbours. `loopCallbacks` is the number of passes ended by the last sample,
// the final pass included.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<std::pair<float, float>> samples;  // (time, X) on a 0 -> 100 pass of 1 s.
  int loopCallbacks;
  bool completes;
};

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  // Even yoyo passes run backwards: 1.25 s is 0.25 s into the second pass, so X is 100 - 25 = 75.
  // A finite restart loop rests on 100 at 3 s instead of jumping back to 0 for a pass that does
  // not come.
  const LoopCase cases[] = {
      {"three restarts",
       3,
       LoopType::Restart,
       {{0.5f, 50}, {1.5f, 50}, {2.75f, 75}, {3, 100}},
       3,
       true},
      {"two yoyo passes",
       2,
       LoopType::Yoyo,
       {{0.5f, 50}, {1.25f, 75}, {1.75f, 25}, {2, 0}},
       2,
       true},
      {"yoyo for ever",
       -1,
       LoopType::Yoyo,
       {{0.5f, 50}, {1.75f, 25}, {2.5f, 50}, {3.25f, 75}},
       3,
       false},
      // At 10 s the tenth pass has ended and the eleventh stands at its start.
      {"restart for ever", -1, LoopType::Restart, {{0.75f, 75}, {3.25f, 25}, {10, 0}}, 10, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may leave X anywhere, and the tween takes its start value from the
    // component.
    rect->anchoredPosition = {0, 0};
    int loops = 0;
    int completions = 0;
    Tween t = tween::AnchorPosX(*rect, 100, 1)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnLoop([&] { ++loops; })
                  .OnComplete([&] { ++completions; });
    float now = 0;
    for (const auto& [time, x] : c.samples) {
      // Samples are absolute times, so going from 1.25 to 1.75 runs 0.5 s.
      Run(time - now);
      now = time;
      EXPECT_NEAR(X(), x, 1e-4f) << "at " << time << " s";
    }
    EXPECT_EQ(loops, c.loopCallbacks);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(t.IsActive(), !c.completes);
    // Endless cases are still running here. Left alive, they would fight the next case over X and
    // call back into counters that end with this iteration.
    t.Kill();
  }
}

TEST_F(TweenTest, DelayAppliesToTheFirstPassAndStartValuesAreTakenAfterIt) {
  rect->anchoredPosition = {10, 0};
  tween::AnchorPosX(*rect, 100, 1)
      .SetEase(Ease::Linear)
      .SetDelay(1)
      .SetLoops(2)
      .OnStart(Note("start"))
      .OnLoop(Note("loop"))
      .OnComplete(Note("complete"));
  // Still inside the 1 s delay, so not even OnStart may have fired.
  Run(0.75f);
  EXPECT_TRUE(journal.empty());
  rect->anchoredPosition.x = 40;  // Still waiting: this is the start value.
  Run(0.25f);
  EXPECT_EQ(journal, Journal{"start"});
  // Half of the first pass from the start value of 40: 40 + (100 - 40) * 0.5 = 70. A start taken
  // at creation would give 55 here.
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 70.0f);
  // The restart goes back to 40, not 10: 40 + 60 * 0.25 = 55.
  Run(0.75f);  // Second pass, no delay: 0.25 s into it.
  EXPECT_FLOAT_EQ(X(), 55.0f);
  Run(0.75f);
  // The last pass fires its loop callback too, before the completion.
  EXPECT_EQ(journal, (Journal{"start", "loop", "loop", "complete"}));
  EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(TweenTest, OneLargeFrameRunsDelayPassesAndCallbacksInOrder) {
  tween::AnchorPosX(*rect, 100, 0.1f)
      .SetDelay(0.2f)
      .SetLoops(3)
      .OnStart(Note("start"))
      .OnLoop(Note("loop"))
      .OnComplete(Note("complete"));
  // The delay and the three passes need 0.2 + 3 * 0.1 = 0.5 s, so one frame has to work through
  // all of it, carrying the left-over time from each stage to the next.
  engine.Frame(5.0f);
  EXPECT_EQ(journal, (Journal{"start", "loop", "loop", "loop", "complete"}));
  EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(TweenTest, KeptTweensStayForReplayAndOthersGo) {
  Tween gone = tween::AnchorPosY(*rect, 50, 0.5f);
  Tween kept = tween::AnchorPosX(*rect, 100, 0.5f).SetAutoKill(false).OnComplete(Note("done"));
  Run(0.5f);
  // Both tweens have finished; the difference is SetAutoKill(false), which keeps the record so
  // that its handle still answers and can replay it.
  EXPECT_FALSE(gone.IsActive());
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_FALSE(kept.IsPlaying());
  kept.Play();  // A complete tween does not play again by itself.
  EXPECT_FALSE(kept.IsPlaying());

  kept.Restart();
  EXPECT_FLOAT_EQ(X(), 0.0f);  // Back at its start at once.
  EXPECT_TRUE(kept.IsPlaying());
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 100.0f);
  // Completion callbacks belong to the run, not to the tween's lifetime: the replay fires it a
  // second time.
  EXPECT_EQ(journal, (Journal{"done", "done"}));
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresOnce) {
  Tween t = tween::AnchorPosX(*rect, 100, 1).SetLoops(2, LoopType::Yoyo).OnComplete(Note("done"));
  Run(0.5f);
  t.Complete();
  EXPECT_FLOAT_EQ(X(), 0.0f);  // Two yoyo passes end where they began.
  EXPECT_EQ(journal, Journal{"done"});
  EXPECT_FALSE(t.IsActive());
  // The tween is gone by now, so neither this call nor the time after it may fire the callback
  // again.
  t.Complete();
  Run(1);
  EXPECT_EQ(journal, Journal{"done"});

  // An endless loop completes at its end value.
  Tween endless = tween::AnchorPosY(*rect, 30, 1).SetLoops(-1, LoopType::Yoyo);
  // In the second, backward pass, Y is on its way back to 0, so the 30 below has to come from
  // Complete.
  Run(1.5f);
  endless.Complete();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 30.0f);
}

TEST_F(TweenTest, CompletingAPausedTweenThatNeverRanTakesItsStartFirst) {
  // The mission's dark mask: built paused and completed, later replayed from opaque.
  swatch->color = Color::Black();
  // Paused before its first update, the tween has not yet read its start. Complete has to read
  // alpha 1 before writing 0, or the Restart below would have nothing to go back to.
  Tween fade = tween::To(*swatch, swatch->color.a, 0.0f, 2).SetAutoKill(false).Pause();
  fade.Complete();
  EXPECT_EQ(swatch->color.a, 0.0f);
  Run(1);
  // Restart also undoes the pause: the 2 s that follow carry the fade to its end.
  fade.Restart();
  EXPECT_EQ(swatch->color.a, 1.0f);
  Run(2);
  EXPECT_EQ(swatch->color.a, 0.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCallbacks) {
  Tween t = tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear).OnComplete(Note("done"));
  Run(0.25f);
  t.Kill();
  Run(1);
  // A quarter of the way, where Kill left it: neither the start nor the end value is written.
  EXPECT_FLOAT_EQ(X(), 25.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(t.IsActive());
  t.Restart();  // A handle to a gone tween does nothing.
  Run(1);
  EXPECT_FLOAT_EQ(X(), 25.0f);
}

TEST_F(TweenTest, PauseAndPlayKeepTheDelayAndPlace) {
  Tween t = tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear).SetDelay(0.5f).Pause();
  // Paused time does not use up the delay, although 2 s would cover both it and the whole move.
  Run(2);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  // The delay takes the first 0.5 s and the remaining 0.25 s moves X to 25.
  Run(0.75f);
  EXPECT_FLOAT_EQ(X(), 25.0f);
  t.Pause();
  Run(1);
  EXPECT_FLOAT_EQ(X(), 25.0f);
  t.Play();
  Run(0.75f);
  EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(TweenTest, RewindAndRestartPutTheStartBackAndWaitTheDelayAgain) {
  rect->anchoredPosition = {10, 0};
  Tween t = tween::AnchorPosX(*rect, 100, 1)
                .SetEase(Ease::Linear)
                .SetDelay(0.5f)
                .SetAutoKill(false)
                .OnStart(Note("start"));
  // Half a second of delay, then half the pass: 10 + (100 - 10) * 0.5 = 55.
  Run(1);
  EXPECT_FLOAT_EQ(X(), 55.0f);

  // Unlike Restart, Rewind leaves the tween stopped, so the second that follows changes nothing.
  t.Rewind();
  EXPECT_FLOAT_EQ(X(), 10.0f);
  EXPECT_FALSE(t.IsPlaying());
  Run(1);
  EXPECT_FLOAT_EQ(X(), 10.0f);

  t.Restart();
  EXPECT_FLOAT_EQ(X(), 10.0f);
  rect->anchoredPosition.x = 500;  // Start values were taken once: restarts reuse them.
  // Exactly the delay: the pass begins again at the stored 10, overwriting the 500, and OnStart
  // fires once more.
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 10.0f);
  EXPECT_EQ(journal, (Journal{"start", "start"}));
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 55.0f);
}

TEST_F(TweenTest, ZeroDurationsCompleteOnTheNextUpdate) {
  Tween plain = tween::AnchorPosX(*rect, 100, 0).OnStart(Note("start")).OnComplete(Note("done"));
  // Making the tween has no effect by itself, even with no duration; the value and the callbacks
  // wait for an update. This leaves time to chain the setters.
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_TRUE(journal.empty());
  engine.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(X(), 100.0f);
  EXPECT_EQ(journal, (Journal{"start", "done"}));
  EXPECT_FALSE(plain.IsActive());

  journal.clear();
  tween::To(*swatch, swatch->fill, 0.0f, 0)
      .SetLoops(3)
      .OnLoop(Note("loop"))
      .OnComplete(Note("done"));
  engine.Frame(0.0f);  // Even a frame of no time finishes it.
  EXPECT_EQ(swatch->fill, 0.0f);
  EXPECT_EQ(journal, (Journal{"loop", "loop", "loop", "done"}));

  journal.clear();
  // A callback takes no time, so the sequence has zero length; its step still has to run before
  // the completion.
  tween::Sequence(engine).AppendCallback(Note("only step")).OnComplete(Note("done"));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(journal, (Journal{"only step", "done"}));
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
  Node* other = engine.GetScene().Root().CreateChild("Other");
  Tween t = tween::AnchorPosX(other->Rect(), 100, 1).OnComplete(Note("done")).OnLoop(Note("loop"));
  // A paused tween is not advanced, so it checks that the clean-up does not depend on the tween
  // playing.
  Tween paused = tween::Scale(other->Rect(), 2, 1).Pause().OnComplete(Note("paused done"));
  Run(0.5f);
  other->Destroy();
  Run(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(paused.IsActive());
  t.Complete();
  EXPECT_TRUE(journal.empty());
  // The count covers the whole engine, so no record of either tween is left behind.
  EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATargetDestroyedByACallbackStopsTheTweenAtOnce) {
  Node* other = engine.GetScene().Root().CreateChild("Other");
  tween::AnchorPosX(other->Rect(), 100, 0.25f)
      .SetLoops(4)
      .OnLoop([&] {
        journal.push_back("loop");
        // Destroys the target in the middle of an update that still has time for three more
        // passes. Those passes and the completion must not run on the dead component.
        other->Destroy();
      })
      .OnComplete(Note("done"));
  engine.Frame(5.0f);
  EXPECT_EQ(journal, Journal{"loop"});
}

TEST_F(TweenTest, PerTargetOperationsReachOnlyThatComponent) {
  Tween move = tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear).OnComplete(Note("move"));
  tween::To(*swatch, swatch->color.a, 0.0f, 1).OnComplete(Note("fade"));
  tween::To(*swatch, swatch->fill, 0.0f, 1).OnComplete(Note("fill"));
  Run(0.5f);

  // These calls return how many tweens they reached: the two on the swatch, completed in the order
  // they were made.
  EXPECT_EQ(tween::CompleteAll(*swatch), 2);
  EXPECT_EQ(journal, (Journal{"fade", "fill"}));
  EXPECT_EQ(swatch->color.a, 0.0f);
  EXPECT_EQ(swatch->fill, 0.0f);
  EXPECT_TRUE(move.IsPlaying());
  EXPECT_FLOAT_EQ(X(), 50.0f);

  EXPECT_EQ(tween::PauseAll(*rect), 1);
  // Time spent paused is not caught up afterwards: X stays at 50 and then reaches 75 after another
  // 0.25 s.
  Run(0.25f);
  EXPECT_FLOAT_EQ(X(), 50.0f);
  EXPECT_EQ(tween::PlayAll(*rect), 1);
  Run(0.25f);
  EXPECT_FLOAT_EQ(X(), 75.0f);

  // The swatch's tweens went when they completed, so none is left to kill.
  EXPECT_EQ(tween::KillAll(*swatch), 0);
  EXPECT_EQ(tween::KillAll(*rect), 1);
  Run(1);
  EXPECT_FLOAT_EQ(X(), 75.0f);
  EXPECT_EQ(journal, (Journal{"fade", "fill"}));
}

TEST_F(TweenTest, RestartAllAndRewindAllReplayTheTargetsTweens) {
  // The girl-sleep background: colour to black after 1 s, kept and paused.
  tween::To(*swatch, swatch->color, Color::Black(), 1).SetDelay(1).SetAutoKill(false).Pause();
  EXPECT_EQ(tween::RestartAll(*swatch), 1);
  // One second of delay and half the fade. The default ease applies, so the check is just that red
  // has begun to fall.
  Run(1.5f);
  EXPECT_LT(swatch->color.r, 1.0f);
  // The tween is found whether playing or rewound because it is kept; each of the three calls
  // reaches the same one.
  EXPECT_EQ(tween::RewindAll(*swatch), 1);
  EXPECT_EQ(swatch->color, Color::White());
  EXPECT_EQ(tween::CompleteAll(*swatch), 1);
  EXPECT_EQ(swatch->color, Color::Black());
}

TEST_F(TweenTest, KillingFromItsOwnLoopCallbackIsSafe) {
  // A car that stops at the end of the pass in which it was told to.
  bool stop = false;
  int passes = 0;
  // Declared before the tween is made because the loop callback captures the handle by reference
  // to kill its own tween.
  Tween car;
  car = tween::AnchorPosX(*rect, 100, 1)
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .OnLoop([&] {
              ++passes;
              if (stop) car.Kill();
            })
            .OnComplete(Note("done"));
  Run(1.5f);
  stop = true;
  // The second pass ends at 2 s and its callback kills the car. X stays at 100 because the kill
  // takes effect before a third pass puts it back to 0.
  Run(3);
  EXPECT_EQ(passes, 2);
  EXPECT_FALSE(car.IsActive());
  EXPECT_FLOAT_EQ(X(), 100.0f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, CallbacksMayCreateKillAndReplaceTweens) {
  Tween second;
  Tween first = tween::AnchorPosX(*rect, 100, 0.25f).OnComplete([&] {
    journal.push_back("first");
    // Made inside the update: it runs from the next one.
    second = tween::AnchorPosY(*rect, 40, 0.25f).SetEase(Ease::Linear).OnComplete(Note("second"));
  });
  Tween replaced = tween::To(*swatch, swatch->fill, 0.0f, 0.25f).SetAutoKill(false);
  // Set in a separate statement so that the callback can capture the finished handle.
  replaced.OnComplete([&] {
    journal.push_back("replaced");
    // Swaps out the callback while that same callback is running, then kills the tween. The new
    // one must not fire for the completion already under way.
    replaced.OnComplete(Note("replacement")).Kill();
  });
  Run(0.25f);
  EXPECT_EQ(journal, (Journal{"first", "replaced"}));
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FALSE(replaced.IsActive());
  // A full 0.25 s is needed: the new tween got no share of the update that created it.
  Run(0.25f);
  EXPECT_EQ(rect->anchoredPosition.y, 40.0f);
  EXPECT_EQ(journal, (Journal{"first", "replaced", "second"}));
}

TEST_F(TweenTest, CompleteAllLeavesTweensThatItsCallbacksCreate) {
  // A flight whose completion fades the icon: completing the flight starts a new
  // fade that runs out normally.
  tween::To(*swatch, swatch->fill, 0.0f, 1).OnComplete([&] {
    tween::To(*swatch, swatch->color.a, 0.0f, 0.5f).OnComplete(Note("fade"));
  });
  Run(0.25f);
  // One, not two: the fade made by the completion is neither counted nor completed, so alpha is
  // still 1 below.
  EXPECT_EQ(tween::CompleteAll(*swatch), 1);
  EXPECT_EQ(swatch->fill, 0.0f);
  EXPECT_EQ(swatch->color.a, 1.0f);
  EXPECT_TRUE(journal.empty());
  Run(0.5f);
  EXPECT_EQ(swatch->color.a, 0.0f);
  EXPECT_EQ(journal, Journal{"fade"});
}

TEST_F(TweenTest, DetachedCompletionCanBeAttachedAgain) {
  Tween t = tween::AnchorPosX(*rect, 100, 1).SetAutoKill(false).OnComplete(Note("done"));
  // Moves the callback out of the tween, so the Complete that follows has nothing to call. The
  // test holds it until it is attached again.
  TweenCallback done = t.TakeOnComplete();
  t.Complete();
  EXPECT_TRUE(journal.empty());
  t.OnComplete(std::move(done));
  t.Restart();
  Run(1);
  EXPECT_EQ(journal, Journal{"done"});
}

TEST_F(TweenTest, MisuseIsReportedAndNeverHangs) {
  ScopedLogCapture log;
  // Endless passes of no length would loop for ever within one update. The tween is reported and
  // completes instead, as do the negative duration and the empty sequence.
  Tween endless = tween::AnchorPosX(*rect, 100, 0).SetLoops(-1).OnComplete(Note("endless"));
  Tween backwards = tween::AnchorPosY(*rect, 100, -1).OnComplete(Note("negative"));
  tween::Sequence(engine).OnComplete(Note("empty"));
  Tween noLoops = tween::Scale(*rect, 2, 0.25f).SetLoops(0);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(journal, (Journal{"endless", "negative", "empty"}));
  EXPECT_EQ(log.Count(LogType::Error, "endless loops"), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "duration must be zero or more"), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "empty"), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "loops must be"), 1u);
  // A loop count of 0 is reported, but the tween still runs: one frame is far less than its 0.25
  // s.
  EXPECT_TRUE(noLoops.IsActive());
}

TEST_F(TweenTest, KillAllSilentlyEndsEveryTweenWithoutCallbacks) {
  Tween kept = tween::AnchorPosX(*rect, 100, 1).SetAutoKill(false).OnComplete(Note("move"));
  auto seq = tween::Sequence(engine);
  seq.AppendInterval(0.5f).AppendCallback(Note("call")).OnComplete(Note("seq"));
  // Ends the kept tween and the sequence alike, although auto-kill is off for the first and the
  // second still has a callback to come.
  engine.Tweens().KillAllSilently();
  Run(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(kept.IsActive());
  EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
  tween::AnchorPosX(*rect, 10, 0.25f);  // Recycled records work as new.
  Run(0.25f);
  EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, HandlesAreSafeAfterTheEngineIsGone) {
  // A second engine, so that it can be destroyed while the fixture's own lives on.
  auto other = std::make_unique<Engine>();
  Node* piece = other->GetScene().Root().CreateChild("Piece");
  Tween t = tween::AnchorPosX(piece->Rect(), 10, 1).SetAutoKill(false);
  other.reset();
  EXPECT_FALSE(t.IsActive());
  // Each call returns a handle even when the tween is gone, so whole chains remain harmless;
  // Duration then answers 0.
  t.Restart().Complete().Kill();
  EXPECT_EQ(t.Duration(), 0.0f);
}

TEST_F(TweenTest, FactoriesRefuseADestroyedTarget) {
  ScopedLogCapture log;
  Node* gone = engine.GetScene().Root().CreateChild("Gone");
  RectTransform& goneRect = gone->Rect();
  gone->Destroy();
  // The factory logs an error and returns an inactive handle, so setters can still be chained on
  // it without effect.
  Tween t = tween::AnchorPosX(goneRect, 10, 1).OnComplete(Note("done"));
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(log.Count(LogType::Error, "destroyed"), 1u);
  Run(1);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace eng::tweentest
