/*
 * Tests coroutines that a component runs across engine frames. A test passes the Routine made by a
 * component's method to StartRoutine, advances frames with eng.Step, and checks what the body
 * recorded, whether the handle still runs, or what the engine logged. A body runs at once up to
 * its first wait and is resumed from within Step, so the exact contents of the log show both the
 * order and the number of resumptions.
 */
#include "engine/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

using ::testing::ElementsAre;
using namespace engine;

namespace {
struct Host : Component {
  std::vector<std::string> log;
  // The tag is taken by value so that the coroutine keeps its own copy. A reference to the
  // caller's temporary would dangle once the routine is resumed in a later step.
  Routine Seconds(float s, std::string tag) {
    log.push_back(tag + ".begin");
    co_await WaitSeconds{s};
    log.push_back(tag + ".end");
  }
  Routine Real(float s) {
    co_await WaitRealtime{s};
    log.push_back("real.end");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      log.push_back("frame" + std::to_string(GetEngine().GetTime().FrameCount()));
    }
  }
  // Takes a pointer so that each check reads the caller's current value. The flag must therefore
  // outlive the routine.
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("until.end");
  }
  Routine Child() {
    log.push_back("child.begin");
    co_await WaitSeconds{0.1f};
    log.push_back("child.end");
  }
  Routine Parent() {
    log.push_back("parent.begin");
    co_await Child();
    log.push_back("parent.after");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      log.push_back("tick");
    }
  }
};

class RoutineTest : public EngineTest {
 protected:
  // Can use eng here because the base class is constructed before this member.
  Host* host = eng.CreateGameObject("host").AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceUntilFirstWaitThenResumesAfterScaledSeconds) {
  host->StartRoutine(host->Seconds(0.5f, "a"));
  EXPECT_THAT(host->log, ElementsAre("a.begin"));
  // Four steps make 0.4 s, still short of 0.5 s; the fifth step below reaches it.
  for (int i = 0; i < 4; ++i) eng.Step(0.1f);
  EXPECT_THAT(host->log, ElementsAre("a.begin"));
  eng.Step(0.1f);
  EXPECT_THAT(host->log, ElementsAre("a.begin", "a.end"));
}

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroButRealtimeGoesOn) {
  host->StartRoutine(host->Seconds(0.2f, "s"));
  host->StartRoutine(host->Real(0.2f));
  auto freeze = eng.GetTimeScale().Freeze("test");
  for (int i = 0; i < 3; ++i) eng.Step(0.1f);
  // After three frozen steps 0.3 s of real time have passed, enough for the 0.2 s real wait, while
  // the scaled wait has not advanced at all. It therefore needs two full steps after the release.
  EXPECT_THAT(host->log, ElementsAre("s.begin", "real.end"));
  freeze.Release();
  eng.Step(0.1f);
  eng.Step(0.1f);
  EXPECT_THAT(host->log, ElementsAre("s.begin", "real.end", "s.end"));
}

TEST_F(RoutineTest, ZeroWaitStillYieldsOneFrame) {
  host->StartRoutine(host->Seconds(0.f, "z"));
  EXPECT_THAT(host->log, ElementsAre("z.begin"));
  eng.Step(0.01f);
  EXPECT_THAT(host->log, ElementsAre("z.begin", "z.end"));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  host->StartRoutine(host->Frames(3));
  // One step more than the routine has frames, to show that a finished routine is not resumed
  // again.
  for (int i = 0; i < 4; ++i) eng.Step(0.01f);
  EXPECT_THAT(host->log, ElementsAre("frame1", "frame2", "frame3"));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  bool flag = false;
  host->StartRoutine(host->Until(&flag));
  eng.Step(0.01f);
  EXPECT_TRUE(host->log.empty());
  flag = true;
  eng.Step(0.01f);
  EXPECT_THAT(host->log, ElementsAre("until.end"));
}

TEST_F(RoutineTest, AwaitingAChildRoutineContinuesWhenItEnds) {
  host->StartRoutine(host->Parent());
  EXPECT_THAT(host->log, ElementsAre("parent.begin", "child.begin"));
  // The child's end and the parent's continuation both fall into this one step; the parent does
  // not lose a frame.
  eng.Step(0.1f);
  EXPECT_THAT(host->log, ElementsAre("parent.begin", "child.begin", "child.end", "parent.after"));
}

TEST_F(RoutineTest, AwaitingAnotherRunningRoutineByHandle) {
  RoutineHandle other = host->StartRoutine(host->Seconds(0.1f, "o"));
  struct Watcher : Component {
    bool done = false;
    Routine Watch(RoutineHandle h) {
      co_await h;
      done = true;
    }
  };
  auto* w = eng.CreateGameObject("w").AddComponent<Watcher>();
  w->StartRoutine(w->Watch(other));
  EXPECT_TRUE(other.IsRunning());
  eng.Step(0.1f);
  EXPECT_FALSE(other.IsRunning());
  // The watcher gets one more step, so the test leaves open whether it continues in the step that
  // ends the other routine or in the next.
  eng.Step(0.01f);
  EXPECT_TRUE(w->done);
}

TEST_F(RoutineTest, StopsWhenComponentIsDisabledObjectDeactivatedOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(Host*)> stop;
  };
  const std::vector<Case> cases = {
      {"disable component", [](Host* h) { h->SetEnabled(false); }},
      {"deactivate object", [](Host* h) { h->GetGameObject().SetActive(false); }},
      {"destroy object", [](Host* h) { Destroy(&h->GetGameObject()); }},
      {"destroy component", [](Host* h) { Destroy(h); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* h = eng.CreateGameObject("h").AddComponent<Host>();
    RoutineHandle r = h->StartRoutine(h->Forever());
    eng.Step(0.01f);
    ASSERT_TRUE(r.IsRunning());
    // Two of the cases destroy the component, which leaves h dangling. The handle tells whether h
    // may still be used after the step.
    Handle<Host> alive(h);
    c.stop(h);
    eng.Step(0.01f);
    EXPECT_FALSE(r.IsRunning());
    if (alive) {
      // The one entry is the tick from the step before the stop.
      EXPECT_EQ(h->log.size(), 1u) << "no tick after the stop";
      h->SetEnabled(true);
      h->GetGameObject().SetActive(true);
      eng.Step(0.01f);
      EXPECT_EQ(h->log.size(), 1u) << "re-enabling does not revive a stopped routine";
    }
  }
}

TEST_F(RoutineTest, RoutineThatDisablesItsOwnComponentEndsCleanly) {
  struct SelfStopper : Component {
    int after = 0;
    Routine Run() {
      co_await NextFrame{};
      // Stops the routine from inside its own body. The body still runs on to its next wait but is
      // not resumed from there, so after stays 0.
      SetEnabled(false);
      co_await NextFrame{};
      ++after;
    }
  };
  auto* s = eng.CreateGameObject("s").AddComponent<SelfStopper>();
  RoutineHandle r = s->StartRoutine(s->Run());
  for (int i = 0; i < 3; ++i) eng.Step(0.01f);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(s->after, 0);
}

TEST_F(RoutineTest, StartOnInactiveComponentIsRefusedWithError) {
  host->SetEnabled(false);
  RoutineHandle r = host->StartRoutine(host->Forever());
  EXPECT_FALSE(r);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionInsideRoutineIsLoggedAndEndsIt) {
  struct Bad : Component {
    Routine Run() {
      // Waiting first makes the exception arise inside Step and not inside StartRoutine. It must
      // not escape from Step, or the test itself would fail.
      co_await NextFrame{};
      throw std::runtime_error("routine broke");
    }
  };
  auto* b = eng.CreateGameObject("b").AddComponent<Bad>();
  RoutineHandle r = b->StartRoutine(b->Run());
  eng.Step(0.01f);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "routine broke"));
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesOthersRunning) {
  RoutineHandle a = host->StartRoutine(host->Forever());
  RoutineHandle b = host->StartRoutine(host->Frames(5));
  // Stopped before any step, so this routine never gets to log a tick and "frame1" stands alone.
  host->StopRoutine(a);
  eng.Step(0.01f);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  EXPECT_THAT(host->log, ElementsAre("frame1"));
}
