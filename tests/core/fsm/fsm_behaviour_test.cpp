/*
 * Drives an FsmBehaviour through starting, ticking, pausing and stopping, and checks what its
 * actions wrote to the agent's diary. Tests set the sensor's wall flag, run the tick phases by
 * hand and then compare diary, current state and timers. State changes happen in the late step, so
 * a new state's update actions first run on the following tick. The last test hands the driving
 * over to the engine and its TickManager instead.
 */
#include "core/fsm/fsm_behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/tick/tick_manager.h"
#include "fsm_test_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace fsm_test;

namespace {
class FsmBehaviourTest : public FsmTest {};

// One tick: the frame step, one physics step, then the late step.
void Tick(FsmBehaviour& b, float dt) {
  b.OnTickableUpdated(dt);
  b.OnTickableFixedUpdated(dt);
  b.OnTickableLateUpdated();
}
}  // namespace

// The tick that sees the wall still runs Walk's Step and Push, because the transition is checked
// after them. Hit contributes its enter action alone to that tick.
TEST_F(FsmBehaviourTest, WalksUntilTheConditionHoldsThenChangesState) {
  FsmBehaviour* b = MakeAgent(LoadWalker());
  std::vector<std::string> changes;
  // The listener dereferences both states, so it relies on StartFsm not reporting a change from a
  // null state. The single expected entry, Walk>Hit, confirms that.
  b->OnStateChanged().Add([&](const FsmState* from, const FsmState* to) { changes.push_back(from->Name() + ">" + to->Name()); });
  EXPECT_EQ(b->Status(), FsmStatus::Stop);
  b->StartFsm();
  EXPECT_EQ(b->Status(), FsmStatus::Playing);
  Tick(*b, 0.1f);
  EXPECT_THAT(diary->entries, ElementsAre("StartWalk", "Step(0.10)", "Push(0.10)"));
  EXPECT_EQ(State(*b), "Walk");
  diary->entries.clear();
  sensor->wall = true;
  Tick(*b, 0.1f);
  EXPECT_THAT(diary->entries, ElementsAre("Step(0.10)", "Push(0.10)", "StopWalk", "StartHit"));
  EXPECT_EQ(State(*b), "Hit");
  EXPECT_THAT(changes, ElementsAre("Walk>Hit"));
}

TEST_F(FsmBehaviourTest, YieldingTheCurrentStateRunsItsExitAndEnterAgainAndResetsTimers) {
  auto machine = std::make_shared<FiniteStateMachine>("loop");
  FsmState& s = machine->AddState("Loop");
  s.SetUseCustomUpdateTime(true);
  s.SetCustomUpdateTime(1.f);
  s.EnterActions().push_back(std::make_shared<RecordAction>("enter"));
  s.ExitActions().push_back(std::make_shared<RecordAction>("exit"));
  // While the wall is absent the condition answers false and the false state is null, so the
  // machine stays put without leaving the state.
  machine->AddTransition(s, FsmTransition{std::make_shared<WallCondition>(true), &s, nullptr});
  machine->SetInitialState(&s);
  FsmBehaviour* b = MakeAgent(machine);
  b->StartFsm();
  // The phases are called one by one so the timer can be read before the late step. With an update
  // time of 1 second, 0.3 gathers without triggering a run.
  b->OnTickableUpdated(0.3f);
  b->OnTickableFixedUpdated(0.3f);
  EXPECT_FLOAT_EQ(b->UpdateTimer(), 0.3f);
  sensor->wall = true;
  b->OnTickableLateUpdated();
  EXPECT_THAT(diary->entries, ElementsAre("enter", "exit", "enter"));
  EXPECT_EQ(b->UpdateTimer(), 0.f);
  EXPECT_EQ(b->FixUpdateTimer(), 0.f);
}

// Frames of 0.2 gather 0.2, 0.4 and 0.6, and 0.6 is the first total to reach 0.5, so the actions
// run on frame 3 and receive 0.60. The timer then starts from zero: the extra 0.1 is not carried
// over, which is why the second run falls on frame 6 with 0.60 again. The fixed step gathers its
// own time in the same way.
TEST_F(FsmBehaviourTest, CustomUpdateTimeRunsEveryThirdFrameWithTheGatheredTime) {
  auto machine = std::make_shared<FiniteStateMachine>("slow");
  FsmState& s = machine->AddState("Slow");
  s.SetUseCustomUpdateTime(true);
  s.SetCustomUpdateTime(0.5f);
  s.UpdateActions().push_back(std::make_shared<RecordAction>("u"));
  s.FixUpdateActions().push_back(std::make_shared<RecordAction>("f"));
  machine->SetInitialState(&s);
  FsmBehaviour* b = MakeAgent(machine);
  b->StartFsm();
  std::vector<std::size_t> ranAfterFrame;
  for (int frame = 1; frame <= 6; ++frame) {
    const std::size_t before = diary->entries.size();
    Tick(*b, 0.2f);
    if (diary->entries.size() > before) ranAfterFrame.push_back(static_cast<std::size_t>(frame));
  }
  EXPECT_THAT(ranAfterFrame, ElementsAre(3u, 6u));
  EXPECT_THAT(diary->entries, ElementsAre("u(0.60)", "f(0.60)", "u(0.60)", "f(0.60)"));
}

TEST_F(FsmBehaviourTest, PausedBehaviourKeepsStateAndTimersUntilUnpaused) {
  FsmBehaviour* b = MakeAgent(LoadWalker());
  b->StartFsm();
  sensor->wall = true;
  // A zero time step still checks transitions, so Hit is entered without adding any time.
  Tick(*b, 0.f);  // into Hit
  ASSERT_EQ(State(*b), "Hit");
  // Leaves 0.2 in Hit's timer, short of its 0.5 second update time.
  Tick(*b, 0.2f);
  diary->entries.clear();
  b->PauseFsm();
  EXPECT_EQ(b->Status(), FsmStatus::Pause);
  sensor->wall = false;  // would lead back to Walk
  // These ticks add up to 1 second, enough to trigger Swing if a paused machine still gathered
  // time.
  for (int i = 0; i < 5; ++i) Tick(*b, 0.2f);
  EXPECT_THAT(diary->entries, IsEmpty());
  EXPECT_EQ(State(*b), "Hit");
  EXPECT_FLOAT_EQ(b->UpdateTimer(), 0.2f);
  // Restored before unpausing, since the next late step would otherwise leave Hit and lose the
  // gathered time.
  sensor->wall = true;
  b->UnPauseFsm();
  EXPECT_EQ(b->Status(), FsmStatus::Playing);
  Tick(*b, 0.2f);
  Tick(*b, 0.2f);
  // The 0.2 from before the pause plus two ticks of 0.2 gives 0.60, so pausing neither dropped nor
  // added time.
  EXPECT_THAT(diary->entries, ElementsAre("Swing(0.60)"));
}

// Unpausing must not work as a way to start: a stopped machine has entered no state.
TEST_F(FsmBehaviourTest, PauseAndUnpauseOnlyActFromTheMatchingStatus) {
  FsmBehaviour* b = MakeAgent(LoadWalker());
  b->PauseFsm();
  EXPECT_EQ(b->Status(), FsmStatus::Stop);
  b->UnPauseFsm();
  EXPECT_EQ(b->Status(), FsmStatus::Stop);
  b->StartFsm();
  b->UnPauseFsm();
  EXPECT_EQ(b->Status(), FsmStatus::Playing);
}

TEST_F(FsmBehaviourTest, StopThenStartEntersTheInitialStateWithoutTheOldExit) {
  FsmBehaviour* b = MakeAgent(LoadWalker());
  b->StartFsm();
  sensor->wall = true;
  Tick(*b, 0.f);
  ASSERT_EQ(State(*b), "Hit");
  b->StopFsm();
  diary->entries.clear();
  Tick(*b, 1.f);  // stopped: nothing runs
  EXPECT_THAT(diary->entries, IsEmpty());
  // The wall is still set, but StartFsm does not check transitions, so the machine rests in Walk
  // until a late step runs.
  b->StartFsm();
  EXPECT_THAT(diary->entries, ElementsAre("StartWalk"));
  EXPECT_EQ(State(*b), "Walk");
}

TEST_F(FsmBehaviourTest, MachineWithoutInitialStateCannotStart) {
  auto machine = std::make_shared<FiniteStateMachine>("nameless");
  // Adding a state does not make it the initial one; SetInitialState has to be called for that.
  machine->AddState("Idle");
  FsmBehaviour* b = MakeAgent(machine);
  b->StartFsm();
  EXPECT_EQ(b->Status(), FsmStatus::Stop);
  EXPECT_EQ(b->CurrentState(), nullptr);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error,
                                    "<b><color=white>nameless</color></b> has no initial state attached to it, the "
                                    "state machine can't be initialized."));
  Tick(*b, 0.1f);  // no current state: every phase does nothing
  EXPECT_THAT(diary->entries, IsEmpty());
}

TEST_F(FsmBehaviourTest, ComponentCacheLooksAgainAfterAMissOrADestroyedComponent) {
  FsmBehaviour* b = MakeAgent(nullptr);
  struct Horn : engine::Component {};
  EXPECT_EQ(b->GetComponent<Horn>(), nullptr);
  Horn* horn = b->GetGameObject().AddComponent<Horn>();
  EXPECT_EQ(b->GetComponent<Horn>(), horn);  // the miss was not remembered
  EXPECT_EQ(b->GetComponent<Sensor>(), sensor);
  // Destruction is deferred until FlushDestroyed. After that the fixture's sensor pointer is
  // stale, and the cache must notice this instead of returning its remembered pointer.
  engine::Destroy(sensor);
  eng.FlushDestroyed();
  EXPECT_EQ(b->GetComponent<Sensor>(), nullptr);
  Sensor* replacement = b->GetGameObject().AddComponent<Sensor>();
  EXPECT_EQ(b->GetComponent<Sensor>(), replacement);
}

TEST_F(FsmBehaviourTest, TickManagerDrivesThePhasesInFrameOrder) {
  ASSERT_NE(Kestrel::Core::Runtime::TickManager::Instance(), nullptr);  // before the agent registers
  FsmBehaviour* b = MakeAgent(LoadWalker());
  EXPECT_EQ(b->GetId(), Kestrel::Core::Runtime::TickGroups::FSM_BEHAVIOUR);
  b->StartFsm();
  sensor->wall = true;
  // With 0.04 seconds the engine makes two physics steps of 0.02 before the frame step, so Push
  // comes before Step here, the reverse of the local Tick helper. The late step is last in both.
  eng.Step(0.04f);  // two physics steps, then the frame step, then the late step
  EXPECT_THAT(diary->entries, ElementsAre("StartWalk", "Push(0.02)", "Push(0.02)", "Step(0.04)", "StopWalk", "StartHit"));
  b->GetGameObject().SetActive(false);  // unregistered: no more steps
  diary->entries.clear();
  eng.Step(0.04f);
  EXPECT_THAT(diary->entries, IsEmpty());
}
