/*
 * Steps an engine in coarse, exact frames and checks what tweens do to plain floats, colours and
 * transforms. A tween advances in the engine's tween phase, writes its value and runs its
 * callbacks, while the returned handle pauses, completes or kills it. Handles may outlive the
 * tween, its target and even the engine, and then have to do nothing. Most steps are 0.25 s, which
 * float holds exactly, so ends fall on frame borders.
 */
#include "engine/tween/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tween_test_support.h"

using ::testing::ElementsAre;
using namespace engine;

TEST_F(TweenTest, ValueMovesOverItsDurationAndCompletesOnce) {
  float v = 0;
  int completed = 0, updates = 0;
  Tween t = Value(v, 10, 1).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  // A quarter of the second has passed, so the value is 10 * 0.25 = 2.5.
  eng.Step(0.25f);  // a tween made before the tween phase plays that frame
  EXPECT_FLOAT_EQ(v, 2.5f);
  eng.Step(0.25f);
  EXPECT_FLOAT_EQ(v, 5.f);
  // The second of these three frames does not overshoot: the tween ends in the fourth frame
  // overall, and the fifth adds neither an update nor a second completion.
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(v, 10.f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  t.Kill(true);  // nothing left to do
  EXPECT_EQ(completed, 1);

  // Without an ease of its own it eases out (quadratic), as the usual libraries do.
  float w = 0;
  tweens.To([&] { return w; }, [&](const float& x) { w = x; }, 8.f, 1.f);
  eng.Step(0.25f);
  eng.Step(0.25f);
  // Half way in time, easing out gives 1 - (1 - 0.5)^2 = 0.75, and 0.75 * 8 = 6.
  EXPECT_FLOAT_EQ(w, 6.f);
}

TEST_F(TweenTest, ATweenMadeInATweenCallbackFirstMovesInTheNextFrame) {
  float first = 0, second = 0;
  Value(first, 1, 0.25f).OnComplete([&] { Value(second, 1, 0.5f); });
  eng.Step(0.25f);
  EXPECT_FLOAT_EQ(first, 1.f);
  EXPECT_FLOAT_EQ(second, 0.f);
  // The finished tween is gone and the one made in its callback is counted, although it has not
  // moved yet.
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  eng.Step(0.25f);
  EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, YoyoLoopOfTwoReturnsToTheStartAndRestartJumpsBack) {
  auto& go = eng.CreateGameObject("box");
  DOMove(go.GetTransform(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // One value per frame: four frames out to 10 and four back to 0, where the two loops end.
  const float expected[] = {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0};
  for (float x : expected) {
    eng.Step(0.25f);
    EXPECT_NEAR(go.GetTransform().Position().x, x, 1e-4f);
  }
  EXPECT_FALSE(tweens.IsTweening(&go.GetTransform()));

  float v = 0;
  Value(v, 4, 1).SetLoops(3, LoopType::Restart);
  Frames(5, 0.25f);  // 1.25 s: a quarter into the second loop
  EXPECT_FLOAT_EQ(v, 1.f);
  // Twelve frames make the full 3 s. The last loop stays at its end value instead of jumping back
  // to 0.
  Frames(7, 0.25f);
  EXPECT_FLOAT_EQ(v, 4.f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  float v = 0;
  int completes = 0, kills = 0;
  Tween t = Value(v, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  eng.Run(20.0, 0.25f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_TRUE(std::isinf(t.Duration()));
  // A plain Kill leaves the value where it is and runs OnKill but not OnComplete. For an endless
  // tween completion never comes by itself.
  t.Kill();
  const float frozen = v;
  Frames(4, 0.25f);
  EXPECT_EQ(v, frozen);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsTakenWhenItStarts) {
  float v = 0;
  int started = 0;
  Value(v, 10, 1).SetDelay(0.5f).OnStart([&] { ++started; });
  eng.Step(0.25f);
  EXPECT_EQ(started, 0);
  v = 6;  // moved by something else during the delay
  // This frame uses up the 0.5 s delay exactly. The tween starts with no time played, so it reads
  // 6 as its start value and leaves it unchanged.
  eng.Step(0.25f);
  EXPECT_EQ(started, 1);
  EXPECT_FLOAT_EQ(v, 6.f);
  eng.Step(0.25f);
  EXPECT_FLOAT_EQ(v, 7.f);  // a quarter from 6 to 10

  float r = 2;
  // With SetRelative the 3 is a distance, not a target: the tween ends at 2 + 3 = 5.
  Value(r, 3, 1).SetRelative();
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(r, 5.f);
}

TEST_F(TweenTest, RealTimeTweensAndDelayedCallsIgnoreATimeScaleOfZero) {
  auto freeze = eng.GetTimeScale().Freeze("test");
  int realCalls = 0, gameCalls = 0;
  // Delayed calls run on real time unless the last argument is false, as in the next one.
  tweens.DelayedCall(1.f, [&] { ++realCalls; });
  tweens.DelayedCall(1.f, [&] { ++gameCalls; }, false);
  float real = 0, game = 0;
  Value(real, 1, 1).SetUpdate(true);
  Value(game, 1, 1);
  Frames(3, 0.25f);
  EXPECT_EQ(realCalls, 0);
  eng.Step(0.25f);
  EXPECT_EQ(realCalls, 1);
  EXPECT_FLOAT_EQ(real, 1.f);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_EQ(game, 0.f);
  // Two more seconds show that a delayed call fires once and that the frozen one still has not
  // begun to count.
  Frames(8, 0.25f);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(gameCalls, 0);

  // Kill cancels a delayed call; Kill(true) runs it at once.
  freeze.Release();
  int cancelled = 0, hurried = 0;
  tweens.DelayedCall(0.5f, [&] { ++cancelled; }).Kill();
  tweens.DelayedCall(5.f, [&] { ++hurried; }).Kill(true);
  EXPECT_EQ(hurried, 1);
  // The game-time call gathered nothing while frozen, so it needs this whole second to fire.
  Frames(4, 0.25f);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(gameCalls, 1);  // game time flows again
}

TEST_F(TweenTest, KillByTargetStopsUpdatesAndCompletesOnlyWhenAsked) {
  auto& a = eng.CreateGameObject("a");
  auto& b = eng.CreateGameObject("b");
  std::vector<std::string> events;
  DOMove(a.GetTransform(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { events.push_back("a move done"); });
  DOScale(a.GetTransform(), 3.f, 1).OnKill([&] { events.push_back("a scale killed"); });
  DOMove(b.GetTransform(), {0, 10, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { events.push_back("b done"); });
  eng.Step(0.25f);
  EXPECT_TRUE(tweens.IsTweening(&a.GetTransform()));
  // Both tweens of a's transform are counted. The move's completion callback stays silent because
  // completing was not asked for.
  EXPECT_EQ(tweens.Kill(&a.GetTransform()), 2);
  const glm::vec3 frozen = a.GetTransform().Position();
  eng.Step(0.25f);
  ExpectVec3Near(a.GetTransform().Position(), frozen);
  // b has played 0.5 s of its move: tweens of another target are not touched.
  ExpectVec3Near(b.GetTransform().Position(), {0, 5, 0});
  EXPECT_THAT(events, ElementsAre("a scale killed"));

  // Passing true sends b to its end position and runs its completion callback before the tween is
  // removed.
  EXPECT_EQ(DOKill(b.GetTransform(), true), 1);
  ExpectVec3Near(b.GetTransform().Position(), {0, 10, 0});
  EXPECT_THAT(events, ElementsAre("a scale killed", "b done"));
  EXPECT_EQ(tweens.Kill(&b.GetTransform()), 0);

  // By the game object's id as well.
  DOMove(a.GetTransform(), {0, 0, 0}, 1);
  // Here the key is the id of the object, while the tween itself was made on its transform.
  EXPECT_EQ(tweens.Kill(a.Id()), 1);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsWithoutTouchingIt) {
  auto& go = eng.CreateGameObject("zombie");
  int updates = 0, completes = 0, kills = 0;
  Tween t = DOMove(go.GetTransform(), {5, 0, 0}, 1)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
  eng.Step(0.25f);
  eng.Destroy(&go);
  eng.Step(0.25f);  // destroyed at the end of this frame, after the tween phase
  // Destruction takes effect after the tween phase, so the frame in which it was requested still
  // counts as an update.
  EXPECT_EQ(updates, 2);
  Frames(4, 0.25f);  // a use after free here is what the sanitizer build is for
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completes, 0);
  // A lost target is neither a completion nor a kill: the tween vanishes without running either
  // callback.
  EXPECT_EQ(kills, 0);
  t.Kill(true);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, OwnTimeScaleAndPause) {
  float fast = 0, paused = 0;
  Tween f = Value(fast, 1, 1).SetTimeScale(2);
  Tween p = Value(paused, 1, 1);
  // At double speed the first tween needs 0.5 s of game time, so it ends in the second frame while
  // the other is paused.
  eng.Step(0.25f);
  p.Pause();
  eng.Step(0.25f);
  EXPECT_TRUE(f.IsComplete());
  EXPECT_FLOAT_EQ(paused, 0.25f);
  EXPECT_FALSE(p.IsPlaying());
  // Paused means still active but not playing, so the tween can be resumed from the value it
  // reached.
  EXPECT_TRUE(p.IsActive());
  p.Play();
  eng.Step(0.25f);
  EXPECT_FLOAT_EQ(paused, 0.5f);
  // Tweens made by Value can be found by the address of the variable they move.
  EXPECT_EQ(tweens.Pause(&paused), 1);
  eng.Step(0.25f);
  EXPECT_FLOAT_EQ(paused, 0.5f);
  p.SetTimeScale(-1);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Tween time scale must be zero or more"));
}

TEST_F(TweenTest, RoutinesWaitForATween) {
  // Owns the routine under test. The tween handle is local to the coroutine and lives on across
  // the co_await.
  struct Waiter : Component {
    std::vector<std::string>* j = nullptr;
    Routine Run() {
      Tween t = DOMove(GetTransform(), {1, 0, 0}, 0.5f);
      co_await t.WaitForCompletion();
      j->push_back("done at " + std::to_string(GetTransform().Position().x));
    }
  };
  auto* w = eng.CreateGameObject("w").AddComponent<Waiter>();
  w->j = &j;
  w->StartRoutine(w->Run());
  eng.Step(0.25f);
  EXPECT_TRUE(j.empty());
  eng.Step(0.25f);
  // The tween lasts two frames. The third leaves room for the routine to resume, so the test does
  // not depend on which of them runs first in a frame.
  eng.Step(0.25f);
  EXPECT_THAT(j, ElementsAre("done at 1.000000"));
}

TEST_F(TweenTest, RotationsColoursAndFades) {
  auto& go = eng.CreateGameObject("head");
  DORotate(go.GetTransform(), {0, 90, 0}, 1).SetEase(Ease::Linear);
  eng.Step(0.25f);
  eng.Step(0.25f);
  // Half of 90 degrees is 45, where both components are the square root of 0.5.
  ExpectVec3Near(go.GetTransform().Forward(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
  eng.Step(0.25f);
  eng.Step(0.25f);
  ExpectVec3Near(go.GetTransform().Forward(), {1, 0, 0});

  // Beyond 360: half of a whole turn is half way round, not standing still.
  auto& spinner = eng.CreateGameObject("spinner");
  // 0 and 360 degrees are the same orientation, so a tween taking the shortest way between
  // rotations would not move at all. Going by angle, half the time gives 180 degrees and the
  // forward axis points to -Z.
  DOLocalRotate(spinner.GetTransform(), {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  eng.Step(0.25f);
  eng.Step(0.25f);
  ExpectVec3Near(spinner.GetTransform().Forward(), {0, 0, -1});

  glm::vec4 colour{1, 0.5f, 0.25f, 1};
  tweens.To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0, 0, 0, 1), 1).SetEase(Ease::Linear);
  eng.Step(0.25f);
  EXPECT_FLOAT_EQ(colour.r, 0.75f);
  // The first tween writes all four channels, so it has to stop before the fade is tested.
  tweens.KillAll();
  tweens.ToAlpha([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.f, 0.5f).SetEase(Ease::Linear);
  colour.r = 0.1f;  // someone else tints it meanwhile: the fade keeps that
  eng.Step(0.25f);
  // The fade goes from 1 to 0 in 0.5 s, so one frame brings it to 0.5.
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
  EXPECT_FLOAT_EQ(colour.r, 0.1f);
}

TEST_F(TweenTest, BadInputIsReportedAndCallbacksThatThrowAreContained) {
  float v = 0;
  Tween none = tweens.To(nullptr, [&](const float& x) { v = x; }, 1.f, 1.f);
  EXPECT_FALSE(none.IsActive());
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "A tween needs both a getter and a setter"));
  none.SetEase(Ease::OutBack).SetLoops(3).Kill(true);  // a dead handle does nothing

  // The negative duration is reported and then treated as zero, so the tween still reaches its
  // target.
  Value(v, 1, -2);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Tween duration must be zero or more seconds"));
  eng.Step(0.01f);
  EXPECT_FLOAT_EQ(v, 1.f) << "a zero-length tween ends in its first step";

  float other = 0;
  // Added before the second tween, so an exception escaping from it would cut the frame short
  // before the other one moves.
  Value(v, 2, 1).OnUpdate([] { throw std::runtime_error("boom"); });
  Value(other, 1, 1);
  eng.Step(0.5f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Exception in tween OnUpdate: boom"));
  EXPECT_GT(other, 0.f) << "the other tweens still ran";
}

TEST_F(TweenTest, HandlesOutliveTheirEngine) {
  Tween survivor;
  {
    Engine other{EngineOptions{.seed = 2, .consoleLog = false, .clock = nullptr}};
    auto& go = other.CreateGameObject("x");
    // The handle is copied out of the scope, while its tween and target belong to the engine
    // destroyed at the closing brace.
    survivor = DOMove(go.GetTransform(), {1, 1, 1}, 1);
    other.Step(0.1f);
  }
  // These calls must notice that the engine is gone before they reach for anything it owned.
  EXPECT_FALSE(survivor.IsActive());
  survivor.Kill(true);
  survivor.Complete();
}
