// Sequences and jumps: placement, easing, loops, complete, rewind and restart.
#include "TweenFixture.h"
#include "platform/core/Log.h"

namespace eng::tweentest {
namespace {

// Adds a second swatch on its own node, for scenes that fade two pictures.
class TweenSequenceTest : public TweenTest {
 public:
  TweenSequenceTest() {
    second = engine.GetScene().Root().CreateChild("Second")->AddComponent<Swatch>();
  }
  Swatch* second = nullptr;
};

// Insert places a step at an absolute time and doesn't move the point where Append continues. The
// length is therefore 1 s of movement plus the 0.5 s pause, and callbacks fire by time rather than
// in the order they were added.
TEST_F(TweenSequenceTest, StepsRunAtTheirPlaces) {
  swatch->color.a = 1;
  auto seq = tween::Sequence(engine);
  seq.Append(tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback(Note("after the pause"))
      .Insert(0, tween::To(*swatch, swatch->color.a, 0.0f, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, Note("quarter"))
      .InsertCallback(0, Note("at once"))
      .OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  Run(0.25f);
  EXPECT_EQ(journal, (Journal{"at once", "quarter"}));
  EXPECT_FLOAT_EQ(X(), 25.0f);
  EXPECT_FLOAT_EQ(swatch->color.a, 0.5f);
  // At 1.25 s the move has ended, but the callback after the pause is due at 1.5 s, so the journal
  // hasn't grown.
  Run(1.0f);
  EXPECT_FLOAT_EQ(X(), 100.0f);
  EXPECT_EQ(journal.size(), 2u);
  Run(0.25f);
  EXPECT_EQ(journal, (Journal{"at once", "quarter", "after the pause", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, SequenceEaseIsSeparateFromTheStepsEase) {
  // The intro card: the sequence runs linear while its move keeps the default ease.
  auto seq = tween::Sequence(engine);
  seq.Append(tween::AnchorPosX(*rect, 100, 1)).SetEase(Ease::Linear);
  Run(0.5f);
  // 75 is OutQuad's midpoint, which shows the step still using its default ease while the
  // sequence's clock runs linear.
  EXPECT_FLOAT_EQ(X(), 75.0f);
  tween::KillAll(*rect);
  // Killing by rectangle doesn't reach a plain sequence, so it is killed through its handle.
  // Otherwise it would go on writing X during the second half of the test.
  seq.Kill();

  rect->anchoredPosition = {0, 0};
  auto eased = tween::Sequence(engine);
  // Here the sequence bends time instead: InQuad turns 0.5 into 0.25, and the linear step then
  // gives 25.
  eased.Append(tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 25.0f);
}

struct SequenceLoopCase {
  const char* name;
  LoopType type;
  // Times must rise and be multiples of 0.25, because the test runs the difference between
  // neighbours in whole frames.
  std::vector<std::pair<float, float>> samples;  // (time, X) for a 1 s move 0 -> 100, two passes.
  Journal journal;
};

TEST_F(TweenSequenceTest, TheWholeSequenceLoops) {
  const SequenceLoopCase cases[] = {
      {"restart",
       LoopType::Restart,
       {{0.75f, 75}, {1.25f, 25}, {2, 100}},
       {"half", "half", "done"}},
      // Callbacks fire whenever the playhead passes them, backwards too.
      {"yoyo", LoopType::Yoyo, {{0.75f, 75}, {1.25f, 75}, {2, 0}}, {"half", "half", "done"}},
  };
  for (const SequenceLoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    // The restart case ends at X = 100, and a move starts from the current value, so the next case
    // would begin in the wrong place without this.
    rect->anchoredPosition = {0, 0};
    auto seq = tween::Sequence(engine);
    seq.Append(tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear))
        .InsertCallback(0.5f, Note("half"))
        .SetLoops(2, c.type)
        .OnComplete(Note("done"));
    float now = 0;
    // At 1.25 s both are a quarter into the second pass: a restart gives 25, a yoyo coming back
    // from 100 gives 75.
    for (const auto& [time, x] : c.samples) {
      Run(time - now);
      now = time;
      EXPECT_FLOAT_EQ(X(), x) << "at " << time << " s";
    }
    EXPECT_EQ(journal, c.journal);
  }
}

// One pass is 0.5 s of flight and shrinking plus 0.5 s of waiting. The yoyo pass plays that
// backwards, so it waits first and then flies home, ending exactly on the start values.
TEST_F(TweenSequenceTest, BombThrowFliesOutWaitsAndFliesBack) {
  rect->anchoredPosition = {0, 0};
  rect->localScale = {1, 1, 1};
  auto seq = tween::Sequence(engine);
  seq.Append(tween::AnchorPos(*rect, {-32, 320}, 0.5f))
      .Insert(0, tween::Scale(*rect, 0, 0.5f))
      .AppendInterval(0.5f)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Note("done"));
  Run(1);
  EXPECT_EQ(rect->anchoredPosition, Vec2(-32, 320));
  EXPECT_EQ(rect->localScale, Vec3(0, 0, 0));
  Run(1);
  EXPECT_EQ(rect->anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(rect->localScale, Vec3(1, 1, 1));
  EXPECT_EQ(journal, Journal{"done"});
}

// The wake-up scene: pause, callback, fade, pause, fade, pause; kept and rewound.
class TweenWakeUpScene : public TweenSequenceTest {
 public:
  // Alphas are zeroed before building, as the fades start from them. The callback comes at 0.75 s,
  // the fades run from 0.75 to 0.85 and from 1.35 to 1.45, and the end is at 2.45 s. Rewind also
  // pauses the sequence, and without auto-kill it survives completion for the next showing.
  TweenWakeUpScene() {
    swatch->color.a = 0;
    second->color.a = 0;
    scene = tween::Sequence(engine);
    scene.AppendInterval(0.75f)
        .AppendCallback(Note("letters vanish"))
        .Append(tween::To(*swatch, swatch->color.a, 1.0f, 0.1f))
        .AppendInterval(0.5f)
        .Append(tween::To(*second, second->color.a, 1.0f, 0.1f))
        .AppendInterval(1)
        .OnComplete(Note("close"))
        .SetAutoKill(false)
        .Rewind();
  }
  Sequence scene;
};

TEST_F(TweenWakeUpScene, WaitsRewoundUntilRestartedAndPlaysOnItsOwn) {
  // Three seconds is longer than the whole scene, so an empty journal means that it really stands
  // still.
  Run(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(scene.IsPlaying());
  scene.Restart();
  Run(1);
  EXPECT_EQ(journal, Journal{"letters vanish"});
  EXPECT_EQ(swatch->color.a, 1.0f);
  EXPECT_EQ(second->color.a, 0.0f);
  // This brings the time to 2.5 s, just past the end at 2.45 s.
  Run(1.5f);
  EXPECT_EQ(journal, (Journal{"letters vanish", "close"}));
  EXPECT_EQ(second->color.a, 1.0f);
}

TEST_F(TweenWakeUpScene, CompleteFiresTheInnerCallbacksNotReachedInOrder) {
  scene.Restart();
  // Stops before the callback at 0.75 s, so that Complete still has it to fire.
  Run(0.5f);
  ASSERT_TRUE(scene.IsPlaying());
  // A tap skips to the end without closing: detach the completion, complete, attach it.
  TweenCallback close = scene.TakeOnComplete();
  // The skipped callback fires once and both fades jump to their ends. "close" stays out of the
  // journal because the completion was taken off first.
  scene.Complete();
  scene.OnComplete(std::move(close));
  EXPECT_EQ(journal, Journal{"letters vanish"});
  EXPECT_EQ(swatch->color.a, 1.0f);
  EXPECT_EQ(second->color.a, 1.0f);
  EXPECT_FALSE(scene.IsPlaying());
  EXPECT_TRUE(scene.IsActive());

  // Closing rewinds it: the pictures are transparent again for the next opening.
  scene.Rewind();
  EXPECT_EQ(swatch->color.a, 0.0f);
  EXPECT_EQ(second->color.a, 0.0f);
  scene.Restart();
  Run(2.5f);
  // One "letters vanish" comes from Complete and one from the replay. Rewind itself fires no
  // callbacks, unlike a yoyo pass that crosses them backwards.
  EXPECT_EQ(journal, (Journal{"letters vanish", "letters vanish", "close"}));
  EXPECT_EQ(second->color.a, 1.0f);
}

TEST_F(TweenSequenceTest, CompletedRingReplaysFromItsStartValues) {
  // The tap ring: a full clockwise turn with a shrink inserted at 0.15 s, built and
  // completed at once so it rests invisible, then replayed on each tap.
  rect->localScale = {1, 1, 1};
  auto ring = tween::Sequence(engine);
  // The shrink ends with the turn, at 0.15 + 0.35 = 0.5 s. Completing before a single frame must
  // still record the start values, or Restart would have nothing to go back to.
  ring.Append(tween::Rotate(*rect, {0, 0, -360}, 0.5f, RotateMode::Beyond360).SetEase(Ease::Linear))
      .Insert(0.15f, tween::Scale(*rect, 0, 0.35f).SetEase(Ease::Linear))
      .SetAutoKill(false)
      .Complete();
  EXPECT_EQ(rect->localEulerAngles.z, -360.0f);
  EXPECT_EQ(rect->localScale.x, 0.0f);

  ring.Restart();
  // Restart puts the start values back at once, without waiting for a frame.
  EXPECT_EQ(rect->localEulerAngles.z, 0.0f);
  EXPECT_EQ(rect->localScale.x, 1.0f);
  // After 0.325 s the turn is at -360 * 0.65 = -234, and the shrink is halfway: (0.325 - 0.15) /
  // 0.35 = 0.5.
  Run(0.325f, 0.0125f);
  EXPECT_NEAR(rect->localEulerAngles.z, -234.0f, 1e-3f);
  EXPECT_NEAR(rect->localScale.x, 0.5f, 1e-4f);
  Run(0.175f, 0.0125f);
  EXPECT_EQ(rect->localScale.x, 0.0f);
  ring.Restart();
  EXPECT_EQ(rect->localScale.x, 1.0f);
}

TEST_F(TweenSequenceTest, RestartAndRewindIncludeTheSequenceDelay) {
  auto seq = tween::Sequence(engine);
  seq.Append(tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear))
      .SetDelay(0.5f)
      .SetAutoKill(false)
      .OnStart(Note("start"));
  // Half a second goes to the delay and half to the move, hence 50.
  Run(1);
  EXPECT_FLOAT_EQ(X(), 50.0f);
  seq.Rewind();
  EXPECT_FLOAT_EQ(X(), 0.0f);
  seq.Restart();
  // The replay waits out the delay again before it moves, and OnStart fires again as well, once
  // for each play.
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(X(), 25.0f);
  EXPECT_EQ(journal, (Journal{"start", "start"}));
}

// The second move starts where the first one ends, so at 1.5 s X is 100 + 200 * 0.5 = 200. The
// replay must give the same: a start of 0 for the second move would give 150.
TEST_F(TweenSequenceTest, ConsecutiveMovesOfOneValueChainTheirStarts) {
  auto seq = tween::Sequence(engine);
  seq.Append(tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear))
      .Append(tween::AnchorPosX(*rect, 300, 1).SetEase(Ease::Linear))
      .SetAutoKill(false);
  Run(1.5f);
  EXPECT_FLOAT_EQ(X(), 200.0f);
  seq.Complete();
  EXPECT_FLOAT_EQ(X(), 300.0f);
  seq.Restart();
  EXPECT_FLOAT_EQ(X(), 0.0f);
  Run(1.5f);
  EXPECT_FLOAT_EQ(X(), 200.0f);
}

// The inner sequence takes up its own 0.5 s in the outer one, so at 0.75 s its move is halfway.
TEST_F(TweenSequenceTest, SequencesNest) {
  auto inner = tween::Sequence(engine);
  inner.Append(tween::AnchorPosX(*rect, 100, 0.5f).SetEase(Ease::Linear))
      .AppendCallback(Note("inner end"))
      .OnComplete(Note("inner done"));
  auto outer = tween::Sequence(engine);
  outer.AppendInterval(0.5f)
      .Append(inner)
      .AppendCallback(Note("outer end"))
      .OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  Run(0.75f);
  EXPECT_FLOAT_EQ(X(), 50.0f);
  Run(0.25f);
  // All four are due at 1 s: the inner sequence finishes completely, its completion included,
  // before the outer one goes on.
  EXPECT_EQ(journal, (Journal{"inner end", "inner done", "outer end", "done"}));
}

// Both callbacks are due at time zero, so the kill has to stop the pass that is under way, not
// just later frames. A killed sequence doesn't report completion either.
TEST_F(TweenSequenceTest, KillingASequenceFromItsOwnCallbackStopsIt) {
  auto seq = tween::Sequence(engine);
  seq.AppendCallback([&] {
       journal.push_back("first");
       seq.Kill();
     })
      .AppendCallback(Note("second"))
      .Append(tween::AnchorPosX(*rect, 100, 1))
      .OnComplete(Note("done"));
  Run(2);
  EXPECT_EQ(journal, Journal{"first"});
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(TweenSequenceTest, ASequenceDiesSilentlyWithAnyOfItsTargets) {
  Node* other = engine.GetScene().Root().CreateChild("Other");
  auto seq = tween::Sequence(engine);
  seq.Append(tween::AnchorPosX(other->Rect(), 100, 1))
      .AppendCallback(Note("after"))
      .OnComplete(Note("done"));
  auto linked = tween::Sequence(engine);
  // Just a pause, so it touches no object of its own; SetTarget is what ties its life to the node.
  linked.AppendInterval(1).OnComplete(Note("linked done")).SetTarget(other->Rect());
  Run(0.5f);
  other->Destroy();
  // Long enough for both to have finished had they survived, which makes the empty journal
  // meaningful.
  Run(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(linked.IsActive());
}

TEST_F(TweenSequenceTest, PlacedTweensAreControlledThroughTheirSequence) {
  ScopedLogCapture log;
  Tween move = tween::AnchorPosX(*rect, 100, 1).SetEase(Ease::Linear);
  auto seq = tween::Sequence(engine);
  seq.Append(move);
  // Both calls are refused with a log, and the move goes on: it still reaches 50 halfway, as if
  // nothing had been called.
  move.Kill();
  move.Pause();
  EXPECT_EQ(log.Count(LogType::Error, "inside a sequence"), 2u);
  EXPECT_EQ(tween::KillAll(*rect), 0);  // The sequence is not keyed by the rectangle.
  seq.Append(move);
  EXPECT_EQ(log.Count(LogType::Error, "already in a sequence"), 1u);
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 50.0f);
  // Too late: the sequence is playing. The refused tweens do not run on their own.
  seq.Append(tween::AnchorPosY(*rect, 10, 1));
  seq.Insert(-1, tween::Scale(*rect, 2, 0));
  EXPECT_EQ(log.Count(LogType::Error, "before the sequence starts"), 2u);
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  // The zero-length scale would have reached 2 by now if it had been left running alone, and Y
  // would have moved.
  Run(0.5f);
  EXPECT_EQ(rect->anchoredPosition.y, 0.0f);
  EXPECT_EQ(rect->localScale.x, 1.0f);
}

TEST_F(TweenSequenceTest, JumpPeaksItsPowerAboveTheStraightPath) {
  rect->anchoredPosition = {0, 0};
  // The arguments after the target are height, number of arcs and duration. X runs evenly while
  // the height is added to the straight line between the two points.
  auto jump = tween::Jump(*rect, {100, 0}, 40, 1, 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50.0f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 40.0f);
  Run(0.5f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(100, 0));

  // Starts at (100, 0), where the last jump landed. A quarter of the way the straight path is at
  // (125, -25), and the first arc peaks 30 above it.
  tween::Jump(*rect, {200, -100}, 30, 2, 1);
  Run(0.25f);  // Top of the first of two arcs.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 125.0f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -25.0f + 30.0f);
  Run(0.25f);  // Between the arcs: on the straight path.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -50.0f);
  Run(0.5f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(200, -100));

  // Halfway up the arc the height is three quarters of the peak, 7.575, so Y is -92.425 before
  // rounding. The end is rounded too: 201.5 lands on 202.
  tween::Jump(*rect, {201.5f, -100}, 10.1f, 1, 1).SetSnapping(true);
  Run(0.25f);  // (200.375, -92.425) on whole units.
  EXPECT_EQ(rect->anchoredPosition, Vec2(200, -92));
  Run(0.75f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(202, -100));
}

TEST_F(TweenSequenceTest, JumpInPlaceTakesCallbacksAndANewCompletion) {
  // The man's hop: a callback 0.25 s into the jump, its completion replaced.
  rect->anchoredPosition = {10, 10};
  auto hop = tween::JumpInPlace(*rect, 60, 1, 0.5f).SetDelay(0.25f).OnComplete(Note("old"));
  rect->anchoredPosition = {20, 10};  // It lands where it stands when it starts.
  // The callback's time counts from the start of the jump, not of the delay: 0.25 + 0.25 puts it
  // at the peak, at 0.5 s overall. The second OnComplete replaces the first instead of adding to
  // it.
  hop.InsertCallback(0.25f, Note("mid-air")).OnComplete(Note("new"));
  Run(0.5f);
  EXPECT_EQ(journal, Journal{"mid-air"});
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 70.0f);
  Run(0.25f);
  EXPECT_EQ(journal, (Journal{"mid-air", "new"}));
  EXPECT_EQ(rect->anchoredPosition, Vec2(20, 10));
  // A jump is keyed by its rectangle.
  tween::JumpInPlace(*rect, 60, 1, 0.5f).OnComplete(Note("killed"));
  // The opposite of a plain sequence, which KillAll on the rectangle doesn't find.
  EXPECT_EQ(tween::KillAll(*rect), 1);
  Run(1);
  EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
}  // namespace eng::tweentest
