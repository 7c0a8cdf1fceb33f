/*
 * Drives a ProcessManager by hand, one UpdateProcesses call per pass, and checks the order of
 * begin, update and terminate steps in a shared journal. A launch begins the process immediately;
 * a terminated or cancelled one stays until the next pass, gets a last update there and is then
 * removed. Termination also runs the callbacks and launches the attached processes, which
 * cancelling does not. Further cases act from inside a pass: launching, dropping a reference and
 * throwing.
 */
#include "core/process/process_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

using ::testing::ElementsAre;
using namespace Kestrel::Core::Runtime;

namespace {

// Records its steps; onUpdate lets a test act from inside the pass.
class ScriptedProcess : public Process {
 public:
  ScriptedProcess(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
  std::function<void()> onUpdate;

  void OnBegin() override { journal_.push_back(name_ + ".begin"); }
  void Update(float) override {
    journal_.push_back(name_ + ".update");
    // Runs after the entry is written, so a hook that throws still leaves its update in the
    // journal.
    if (onUpdate) onUpdate();
  }
  void OnTerminate() override { journal_.push_back(name_ + ".terminate"); }

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

class ProcessManagerTest : public EngineTest {
 protected:
  std::shared_ptr<ScriptedProcess> Make(const std::string& name) { return std::make_shared<ScriptedProcess>(name, journal); }
  std::vector<std::string> journal;
  ProcessManager manager;
};

}  // namespace

TEST_F(ProcessManagerTest, LaunchBeginsAtOnceAndPassesUpdateInLaunchOrder) {
  auto a = Make("a");
  auto b = Make("b");
  manager.LaunchProcess(a);
  EXPECT_EQ(a->State(), ProcessState::STARTED);
  manager.LaunchProcess(b);
  manager.UpdateProcesses(0.1f);
  EXPECT_THAT(journal, ElementsAre("a.begin", "b.begin", "a.update", "b.update"));
}

TEST_F(ProcessManagerTest, ProcessLaunchedFromACallbackIsUpdatedInTheSamePass) {
  auto a = Make("a");
  auto late = Make("late");
  a->onUpdate = [&] {
    if (!manager.Contains(late.get())) manager.LaunchProcess(late);
  };
  // Fill the list up to its reserved size so the launch reallocates it mid-pass.
  std::vector<std::shared_ptr<ScriptedProcess>> fillers;
  manager.LaunchProcess(a);
  // Starts at 1 because a takes the first place, which leaves the list exactly at its capacity.
  for (std::size_t i = 1; i < ProcessManager::PROCESSES_CAPACITY; ++i) {
    fillers.push_back(Make("f"));
    manager.LaunchProcess(fillers.back());
  }
  journal.clear();
  manager.UpdateProcesses(0.1f);
  // One update for each filled place, plus late's begin and its update. Asserted first, since the
  // lines below index into the journal.
  ASSERT_EQ(journal.size(), ProcessManager::PROCESSES_CAPACITY + 2);
  EXPECT_EQ(journal[0], "a.update");
  EXPECT_EQ(journal[1], "late.begin");
  EXPECT_EQ(journal.back(), "late.update");
  EXPECT_EQ(manager.Count(), ProcessManager::PROCESSES_CAPACITY + 1);
}

TEST_F(ProcessManagerTest, TerminatedProcessEndsOnTheNextPassThenAttachedOnesLaunch) {
  auto a = Make("a");
  auto next1 = Make("next1");
  auto next2 = Make("next2");
  a->Attached().push_back(next1);
  a->Attached().push_back(next2);
  a->AddTerminateCallback([&] { journal.push_back("a.callback"); });
  manager.LaunchProcess(a);
  a->Terminate();
  journal.clear();
  manager.UpdateProcesses(0.1f);
  // Updated once more after its end; the attached ones begin after the walk, not updated yet.
  EXPECT_THAT(journal, ElementsAre("a.terminate", "a.callback", "a.update", "next1.begin", "next2.begin"));
  EXPECT_FALSE(manager.Contains(a.get()));
  journal.clear();
  manager.UpdateProcesses(0.1f);
  EXPECT_THAT(journal, ElementsAre("next1.update", "next2.update"));
}

TEST_F(ProcessManagerTest, CancelledProcessLeavesWithoutTerminateOrAttached) {
  auto a = Make("a");
  a->Attached().push_back(Make("next"));
  bool called = false;
  a->AddTerminateCallback([&] { called = true; });
  manager.LaunchProcess(a);
  a->Cancel();
  journal.clear();
  // This pass gives the last update and removes the process. The second shows that nothing
  // follows, neither the attached process nor the callback.
  manager.UpdateProcesses(0.1f);
  manager.UpdateProcesses(0.1f);
  EXPECT_THAT(journal, ElementsAre("a.update"));
  EXPECT_FALSE(called);
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(ProcessManagerTest, OwnerMayDropItsReferenceFromInsideThePass) {
  auto a = Make("a");
  std::weak_ptr<ScriptedProcess> watch = a;
  // Captured by reference, so the reset clears the test's own pointer in mid-pass. The manager's
  // share has to keep the process alive for the update that follows the callback, and the weak_ptr
  // shows that it is released once the pass is over.
  a->AddTerminateCallback([&] { a.reset(); });
  manager.LaunchProcess(a);
  a->Terminate();
  manager.UpdateProcesses(0.1f);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(ProcessManagerTest, ThrowingCallbackStopsThePassWithoutTerminatingTwice) {
  auto a = Make("a");
  auto b = Make("b");
  auto next = Make("next");
  a->Attached().push_back(next);
  int calls = 0;
  a->AddTerminateCallback([&] {
    ++calls;
    journal.push_back("a.callback");
  });
  b->onUpdate = [] { throw std::runtime_error("listener failed"); };
  auto c = Make("c");
  manager.LaunchProcess(a);
  manager.LaunchProcess(b);
  manager.LaunchProcess(c);
  a->Terminate();
  journal.clear();
  EXPECT_THROW(manager.UpdateProcesses(0.1f), std::runtime_error);
  // c is missing, as the throw from b ends the walk before its turn. Even so, next has begun, so
  // the exception does not lose the process attached to a.
  EXPECT_THAT(journal, ElementsAre("a.terminate", "a.callback", "a.update", "b.update", "next.begin"));
  b->onUpdate = nullptr;
  journal.clear();
  manager.UpdateProcesses(0.1f);
  EXPECT_EQ(calls, 1);
  // a is gone and its callback is not repeated. next comes last, having joined behind b and c.
  EXPECT_THAT(journal, ElementsAre("b.update", "c.update", "next.update"));
}

TEST_F(ProcessManagerTest, NullProcessIsRefusedWithAnError) {
  manager.LaunchProcess(nullptr);
  EXPECT_EQ(manager.Count(), 0u);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "Trying to launch a null process"));
}
