/*
 * Plays sequences of tweens in fixed frames and checks the animated values at chosen moments of
 * the timeline. Parts are placed by appending, joining, inserting or prepending, and a journal of
 * strings records the order in which callbacks ran. Further tests cover loops, killing, destroyed
 * targets, nesting and the changes a sequence refuses. A sequence must be fully built before the
 * first frame plays it, so the tests add their parts first and step afterwards.
 */
#include "engine/tween/sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tween_test_support.h"

using ::testing::ElementsAre;
using namespace engine;

namespace {
// Gives the tests four values to animate, all starting at zero, and a clock that steps the engine
// to a given time.
class SequenceTest : public TweenTest {
 protected:
  float a = 0, b = 0, c = 0, d = 0;
  // Runs frames of 0.05 s until `time` seconds have passed since the sequence was built.
  void To(float time) {
    // The half-frame margin keeps the frame count right although repeated additions of 0.05 round:
    // To(0.2) runs four frames whether the sum lands just below or just above 0.2. Times must rise
    // within a test, because an earlier time runs nothing.
    while (now_ + 0.025f < time) {
      eng.Step(0.05f);
      now_ += 0.05f;
    }
  }
  // Counts from the start of the test and is not reset for a second sequence.
  float now_ = 0;
};
}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksKeepTheirTimes) {
  Sequence s = tweens.CreateSequence();
  // Before the last step the plan is a 0-1, b 0-0.5, an interval to 1.5, then c 1.5-2.5.
  // PrependInterval then shifts everything by 0.2, inserted parts included, so the callback named
  // "at 0.75" runs at 0.95.
  s.Append(Value(a, 10, 1).OnComplete([&] { j.push_back("a done"); }))
      .Join(Value(b, 4, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { j.push_back("after the interval"); })
      .Append(Value(c, 1, 1))
      .Insert(0.25f, Value(d, 1, 0.5f))
      .InsertCallback(0.75f, [&] { j.push_back("at 0.75"); })
      .PrependInterval(0.2f)
      .OnComplete([&] { j.push_back("sequence done"); });
  // Timeline: a 0.2-1.2, b 0.2-0.7, d 0.45-0.95, callback 0.95, interval to 1.7, callback 1.7, c 1.7-2.7.
  EXPECT_FLOAT_EQ(s.Duration(), 2.7f);
  To(0.2f);
  EXPECT_NEAR(a + b + c + d, 0.f, 1e-5f) << "the prepended interval";
  To(0.45f);
  // After 0.25 s of play a is a quarter of the way to 10, and b, being half as long, is half way
  // to 4.
  EXPECT_NEAR(a, 2.5f, 1e-3f);
  EXPECT_NEAR(b, 2.0f, 1e-3f);
  EXPECT_NEAR(d, 0.f, 1e-5f);
  To(0.7f);
  EXPECT_NEAR(a, 5.f, 1e-3f);
  EXPECT_FLOAT_EQ(b, 4.f);
  EXPECT_NEAR(d, 0.5f, 1e-3f);
  EXPECT_TRUE(j.empty());
  To(1.2f);
  EXPECT_FLOAT_EQ(a, 10.f);
  EXPECT_FLOAT_EQ(d, 1.f);
  // Callbacks run in timeline order, not in the order they were added: 0.95 comes before the end
  // of a at 1.2.
  EXPECT_THAT(j, ElementsAre("at 0.75", "a done"));
  // One frame short of 1.7, where both the callback and c begin.
  To(1.65f);
  EXPECT_FLOAT_EQ(c, 0.f);
  To(2.2f);
  EXPECT_NEAR(c, 0.5f, 1e-3f);
  EXPECT_THAT(j, ElementsAre("at 0.75", "a done", "after the interval"));
  To(2.7f);
  EXPECT_FLOAT_EQ(c, 1.f);
  EXPECT_THAT(j, ElementsAre("at 0.75", "a done", "after the interval", "sequence done"));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ATweenQueuedBehindAnotherStartsWhereThatOneLeftTheValue) {
  // A tapping hand in real time, replayed forever, while the game is frozen.
  const auto freeze = eng.GetTimeScale().Freeze("test");
  // Game time stays frozen for the whole test, so the sequence advances only because
  // SetUpdate(true) puts it on real time.
  auto& hand = eng.CreateGameObject("hand");
  Transform& t = hand.GetTransform();
  t.SetLocalPosition({100, 100, 0});  // where it was before: no move may start from here
  int taps = 0;
  Sequence s = tweens.CreateSequence();
  s.AppendInterval(0.5f)
      .AppendCallback([&] {
        // The first move must take its start value after this jump. Had it been taken while the
        // sequence was being built, the hand would set off from (100, 100).
        t.SetLocalPosition({75, -85, 0});
        ++taps;
      })
      .Append(DOLocalMove(t, {0, 0, 0}, 0.2f).SetEase(Ease::Linear))
      .Append(DOLocalMove(t, {40, -45, 0}, 0.2f).SetEase(Ease::Linear))
      .Append(DOLocalMove(t, {0, 0, 0}, 0.2f).SetEase(Ease::Linear))
      .SetLoops(-1, LoopType::Restart)
      .SetUpdate(true);
  To(0.45f);
  ExpectVec3Near(t.LocalPosition(), {100, 100, 0});
  To(0.6f);
  ExpectVec3Near(t.LocalPosition(), {37.5f, -42.5f, 0}, 1e-3f);  // half way from the jump point to 0
  // One loop lasts 1.1 s: the jump at 0.5, then three moves of 0.2 s ending at 0.7, 0.9 and 1.1.
  // At 0.8 the second move is half way to (40, -45).
  To(0.8f);
  ExpectVec3Near(t.LocalPosition(), {20, -22.5f, 0}, 1e-3f);  // from 0, where the first move ended
  To(1.05f);
  ExpectVec3Near(t.LocalPosition(), {10, -11.25f, 0}, 1e-3f);
  To(1.3f);  // second loop, before the jump: rewound to where the first move started
  ExpectVec3Near(t.LocalPosition(), {75, -85, 0}, 1e-3f);
  To(1.7f);  // 0.6 s in: the jump again, half way in again
  EXPECT_EQ(taps, 2);
  ExpectVec3Near(t.LocalPosition(), {37.5f, -42.5f, 0}, 1e-3f);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackAndCallbacksOnlyForward) {
  Sequence s = tweens.CreateSequence();
  s.Append(Value(a, 1, 0.5f)).AppendCallback([&] { j.push_back("middle"); }).Append(Value(b, 1, 0.5f));
  s.SetLoops(2, LoopType::Yoyo);
  To(0.75f);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  To(1.25f);  // back a quarter of the way
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(a, 1.f);
  To(1.75f);
  EXPECT_FLOAT_EQ(b, 0.f);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  To(2.0f);
  EXPECT_FLOAT_EQ(a, 0.f);
  EXPECT_FLOAT_EQ(b, 0.f);
  EXPECT_THAT(j, ElementsAre("middle"));
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryPartAndRunsItsCallbacks) {
  Sequence s = tweens.CreateSequence();
  s.Append(Value(a, 1, 1)).AppendCallback([&] { j.push_back("cb"); }).Append(Value(b, 2, 1)).OnComplete([&] {
    j.push_back("done");
  });
  To(0.5f);
  // Parts that have not begun are finished too: b jumps to 2 although it was due to start at 1 s.
  // The callback inside the timeline runs before the sequence's own OnComplete.
  s.Kill(true);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_FLOAT_EQ(b, 2.f);
  EXPECT_THAT(j, ElementsAre("cb", "done"));

  Sequence k = tweens.CreateSequence();
  Tween part = Value(c, 1, 1);
  k.Append(part);
  // The clock already stood at 0.5 when k was built, so this gives it 0.5 s and leaves c half way.
  To(1.0f);
  k.Kill();
  EXPECT_FALSE(part.IsActive()) << "its parts go with it";
  const float left = c;
  To(2.0f);
  EXPECT_EQ(c, left);
  EXPECT_NEAR(left, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, PrependPlaysFirstAndJoinFollowsTheLastAdded) {
  Sequence s = tweens.CreateSequence();
  // Prepend puts b at 0-0.5 and moves a to 0.5-1. Join then starts c together with b, the part
  // added last, not with a, so the duration stays 1.
  s.Append(Value(a, 1, 0.5f)).Prepend(Value(b, 1, 0.5f)).Join(Value(c, 1, 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.f);
  To(0.25f);
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(c, 1.f);
  EXPECT_FLOAT_EQ(a, 0.f);
  To(1.0f);
  EXPECT_FLOAT_EQ(a, 1.f);
}

TEST_F(SequenceTest, PartsOfADestroyedObjectAreSkippedAndTheRestPlays) {
  auto& doomed = eng.CreateGameObject("doomed");
  Sequence s = tweens.CreateSequence();
  s.Append(DOMove(doomed.GetTransform(), {1, 0, 0}, 0.5f)).Join(Value(a, 1, 1));
  To(0.25f);
  // The sequence still lasts 1 s because of a. The move loses its target half way and must not end
  // or stall the rest.
  eng.Destroy(&doomed);
  To(1.0f);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, RefusesChangesThatWouldBreakItsTimeline) {
  Tween playing = Value(a, 1, 1);
  // One frame is enough to make the tween count as started.
  eng.Step(0.1f);
  Sequence s = tweens.CreateSequence();
  s.Append(playing);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "A tween that has started playing cannot join a sequence"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.f);

  // The endless tween is accepted for a single pass of 0.5 s, since an infinite part would leave
  // no place for anything after it.
  Tween endless = Value(b, 1, 0.5f).SetLoops(-1);
  s.Append(endless);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "Endless loops inside a sequence play once"));
  Sequence other = tweens.CreateSequence();
  other.Append(endless);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "A tween can be in one sequence only"));
  s.Append(s);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "A sequence cannot contain itself"));
  s.AppendInterval(-1);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "A sequence interval must be zero or more seconds"));
  // The refused calls added nothing, so the length is still that of the one accepted tween.
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);

  eng.Step(0.1f);
  s.Append(Value(c, 1, 1));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "A sequence cannot change once it has started playing"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
}

TEST_F(SequenceTest, ASequenceInsideASequence) {
  Sequence inner = tweens.CreateSequence();
  inner.Append(Value(a, 1, 0.5f)).Append(Value(b, 1, 0.5f));
  Sequence outer = tweens.CreateSequence();
  outer.AppendInterval(0.5f).Append(inner).Join(Value(c, 1, 1)).SetLoops(2, LoopType::Yoyo);
  // One pass is the 0.5 s interval plus the inner 1 s, and two loops make 3 s.
  EXPECT_FLOAT_EQ(outer.Duration(), 3.f);
  To(1.25f);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  To(1.5f);
  EXPECT_FLOAT_EQ(b, 1.f);
  To(1.75f);  // on the way back the inner sequence runs backwards too
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(a, 1.f);
  // The backward pass shows outer time 3 - 2.25 = 0.75, which is 0.25 s into the inner sequence: a
  // half way, b not yet begun.
  To(2.25f);
  EXPECT_FLOAT_EQ(b, 0.f);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  To(3.0f);
  EXPECT_FLOAT_EQ(a + b + c, 0.f);
  EXPECT_TRUE(outer.IsComplete());
}
