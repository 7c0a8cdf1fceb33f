/*
 * Checks second-by-second countdown processes by writing their callbacks into a text journal and
 * comparing it with an expected string. A process is launched on the manager reached through a
 * ProcessRythmer component, and engine steps then drive the manager's passes. Launching reports
 * the start number at once; afterwards a full second of gathered frame time gives one tick, and
 * the terminate callback comes in the pass after the end is reached. The table test runs the same
 * cases over the listed variants, while the fixture tests cover time scale, cancelling, restarting
 * and relaunching.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/process/count_down_process.h"
#include "core/process/count_down_process_pause.h"
#include "core/process/process_manager.h"
#include "core/process/process_rythmer.h"
#include "core/process/unscale_count_down_process.h"
#include "engine/engine_fixture.h"

using namespace Kestrel::Core::Runtime;

namespace {

using Journal = std::vector<std::string>;

std::string Joined(const Journal& journal) {
  std::string out;
  for (const auto& s : journal) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Builds a process, not yet launched, whose callbacks write "u" plus the number, or "T" for
// terminate, into the journal. They hold a reference, so the journal must live as long as the
// process can still be run.
template <class T>
std::shared_ptr<T> Recorded(int start, int end, Journal& journal) {
  auto p = std::make_shared<T>(start, end);
  p->AddTimeUpdateCallback([&journal](int v) { journal.push_back("u" + std::to_string(v)); });
  p->AddTerminateCallback([&journal] { journal.push_back("T"); });
  return p;
}

struct Variant {
  const char* name;
  bool scaled;
  std::function<std::shared_ptr<Process>(int, int, Journal&)> make;
};

const std::vector<Variant>& Variants() {
  static const std::vector<Variant> variants = {
      {"CountDownProcess", true, [](int s, int e, Journal& j) { return Recorded<CountDownProcess>(s, e, j); }},
      {"CountDownProcessPause", true, [](int s, int e, Journal& j) { return Recorded<CountDownProcessPause>(s, e, j); }},
      {"CountDownProcessPause with isPause set", true,
       [](int s, int e, Journal& j) {
         auto p = Recorded<CountDownProcessPause>(s, e, j);
         p->SetIsPause(true);  // only an iPhone build would honour it
         return p;
       }},
      {"UnscaleCountDownProcess", false,
       [](int s, int e, Journal& j) { return Recorded<UnscaleCountDownProcess>(s, e, j); }},
      {"UnscaleCountDownProcessPause", false,
       [](int s, int e, Journal& j) { return Recorded<UnscaleCountDownProcessPause>(s, e, j); }},
  };
  return variants;
}

// "|" marks the end of each pass, so the expectations show which pass reported what.
struct CountDownCase {
  const char* name;
  int start;
  int end;
  std::vector<float> frames;
  // Text before the first bar comes from launching, not from a pass.
  const char* journal;
  std::size_t remaining;
};

// A count that runs out reports one below its end in the final pass: -1 for end 0, and 4 for end
// 5. In the dropped-remainder case 0.75 + 0.5 ticks and leaves nothing over, so the next tick
// needs 0.75 + 0.25; carrying the extra 0.25 would have ticked a frame sooner.
const CountDownCase COUNT_DOWN_CASES[] = {
    {"three to zero, then the terminate callback and -1 in one pass", 3, 0, {1, 1, 1, 0.01f},
     "u3 | u2 | u1 | u0 | T u-1 |", 0},
    {"start equal to end ticks once below the end, then terminates", 5, 5, {1, 0.01f}, "u5 | u4 | T u4 |", 0},
    {"a 2.5 s hitch advances exactly one tick", 10, 0, {2.5f, 0.9f}, "u10 | u9 | |", 1},
    {"the part of a frame beyond the second is dropped", 3, 0, {0.75f, 0.5f, 0.75f, 0.25f}, "u3 | | u2 | | u1 |", 1},
    {"a second made of quarter frames", 1, 0, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, "u1 | | | | u0 | T u-1 |", 0},
};

class CountDownTest : public EngineTest {
 protected:
  CountDownTest() { eng.GetTime().SetMaximumDeltaTime(10.f); }  // let hitch frames through whole
  // manager is a reference taken from rythmer, so rythmer has to be declared first: members are
  // initialised in declaration order.
  ProcessRythmer* rythmer = eng.CreateGameObject("rythmer").AddComponent<ProcessRythmer>();
  ProcessManager& manager = rythmer->GetProcessManager();
};

}  // namespace

TEST(CountDownProcess, FollowsTheTickTableInEveryVariant) {
  for (const Variant& variant : Variants()) {
    for (const CountDownCase& c : COUNT_DOWN_CASES) {
      SCOPED_TRACE(std::string(variant.name) + ": " + c.name);
      // A fresh engine for each pairing, so the manager's Count covers this one process alone.
      engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
      eng.GetTime().SetMaximumDeltaTime(10.f);
      auto& manager = eng.CreateGameObject("rythmer").AddComponent<ProcessRythmer>()->GetProcessManager();
      Journal journal;
      manager.LaunchProcess(variant.make(c.start, c.end, journal));
      journal.push_back("|");
      for (float dt : c.frames) {
        eng.Step(dt);
        journal.push_back("|");
      }
      EXPECT_EQ(Joined(journal), c.journal);
      EXPECT_EQ(manager.Count(), c.remaining);
    }
  }
}

TEST_F(CountDownTest, ScaledVariantsFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
  struct ScaleCase {
    float timeScale;
    int scaledTicks;
  };
  // Eight frames of 0.25 s: two seconds of real time.
  for (const ScaleCase sc : {ScaleCase{0.f, 0}, ScaleCase{2.f, 4}}) {
    for (const Variant& variant : Variants()) {
      SCOPED_TRACE(std::string(variant.name) + " at time scale " + std::to_string(sc.timeScale));
      Journal journal;
      auto p = variant.make(10, 0, journal);
      manager.LaunchProcess(p);
      std::optional<engine::TimeScale::FreezeToken> freeze;
      if (sc.timeScale == 0) {
        freeze = eng.GetTimeScale().Freeze("test");
      } else {
        eng.GetTimeScale().SetTesterSpeed(sc.timeScale);
      }
      // At scale 2 these frames add up to four scaled seconds and four ticks, while unscaled
      // variants tick twice; under the freeze the scaled ones do not tick at all.
      for (int i = 0; i < 8; ++i) eng.Step(0.25f);
      freeze.reset();
      eng.GetTimeScale().SetTesterSpeed(1);
      // Takes off the start number reported at launch, which is not a tick.
      const int ticks = static_cast<int>(journal.size()) - 1;
      EXPECT_EQ(ticks, variant.scaled ? sc.scaledTicks : 2);
      p->Cancel();
      // The manager drops a cancelled process during a pass; a zero-length one removes it before
      // the next variant is launched.
      eng.Step(0.f);
    }
  }
}

TEST_F(CountDownTest, CancelledCountdownNeverTerminatesButTicksInTheRemovingPass) {
  Journal journal;
  auto p = Recorded<CountDownProcess>(3, 0, journal);
  manager.LaunchProcess(p);
  eng.Step(0.25f);
  eng.Step(0.25f);
  eng.Step(0.25f);
  p->Cancel();
  eng.Step(0.25f);  // its second falls in the pass that removes it
  // Five more seconds, longer than the count had left, show that no T follows.
  for (int i = 0; i < 20; ++i) eng.Step(0.25f);
  EXPECT_EQ(Joined(journal), "u3 u2");
  EXPECT_EQ(p->State(), ProcessState::CANCELLED);
  EXPECT_EQ(manager.Count(), 0u);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Info, "count down Cancel"));
}

TEST_F(CountDownTest, TerminateCallbackThatStartsAgainKeepsItRunningFromItsStart) {
  Journal journal;
  auto p = Recorded<CountDownProcess>(1, 0, journal);
  int restarts = 0;
  p->AddTerminateCallback([&] {
    // Only the first call restarts; restarting on each one would keep the countdown alive for
    // good.
    if (restarts++ == 0) p->Start();
  });
  manager.LaunchProcess(p);
  eng.Step(1.f);     // u0, terminated
  eng.Step(0.25f);   // T, restarted: u1; its timer starts over, so no extra tick
  EXPECT_EQ(Joined(journal), "u1 u0 T u1");
  EXPECT_EQ(manager.Count(), 1u);
  eng.Step(0.75f);  // one second after the restart
  eng.Step(0.25f);  // terminate again, and this time it is removed
  EXPECT_EQ(Joined(journal), "u1 u0 T u1 u0 T u-1");
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(CountDownTest, TerminateCallbackThatCancelsRunsTwiceThenTheCountdownLeaves) {
  Journal journal;
  auto p = Recorded<CountDownProcess>(1, 0, journal);
  bool battleRunning = true;
  // A callback holding a shared_ptr to its own process would form a cycle and keep it alive, so a
  // raw pointer is captured.
  Process* raw = p.get();
  p->AddTerminateCallback([&, raw] {
    if (!battleRunning) return;  // the second call is ignored, as the battle is over
    battleRunning = false;
    raw->Cancel();
  });
  manager.LaunchProcess(p);
  eng.Step(1.f);
  eng.Step(0.25f);  // cancelled by its callback: stays, and its extra update terminates it again
  EXPECT_EQ(manager.Count(), 1u);
  EXPECT_EQ(p->State(), ProcessState::TERMINATED);
  eng.Step(0.25f);
  EXPECT_EQ(Joined(journal), "u1 u0 T u-1 T u-1");
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(CountDownTest, TerminateSetsTheEndNumberAndCallsBackOnTheNextPass) {
  Journal journal;
  auto p = Recorded<CountDownProcess>(30, 0, journal);
  manager.LaunchProcess(p);
  eng.Step(0.5f);
  // Neither this call nor the pass after it reports a number, so the closing u-1 of a count that
  // runs out is absent here.
  p->Terminate();
  EXPECT_EQ(Joined(journal), "u30");
  eng.Step(0.25f);
  EXPECT_EQ(Joined(journal), "u30 T");
  EXPECT_EQ(p->Current(), 0);
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(CountDownTest, RythmerWithoutEngineTimeDoesNotAdvance) {
  Journal journal;
  manager.LaunchProcess(Recorded<CountDownProcess>(3, 0, journal));
  rythmer->SetUseUnityTime(false);
  // Four seconds of steps would finish a count from 3 if the passes received time.
  for (int i = 0; i < 8; ++i) eng.Step(0.5f);
  EXPECT_EQ(Joined(journal), "u3");
}

TEST_F(CountDownTest, RelaunchedAfterRemovalStartsOverWithFreshTimer) {
  Journal journal;
  auto p = Recorded<CountDownProcess>(2, 0, journal);
  manager.LaunchProcess(p);
  eng.Step(0.75f);
  p->Cancel();
  // A zero step removes the process without adding to its 0.75 s.
  eng.Step(0.f);
  manager.LaunchProcess(p);
  eng.Step(0.75f);  // a kept timer would have ticked here
  EXPECT_EQ(Joined(journal), "u2 u2");
  EXPECT_EQ(p->Current(), 2);
  eng.Step(0.25f);
  EXPECT_EQ(Joined(journal), "u2 u2 u1");
  p->Cancel();
}
