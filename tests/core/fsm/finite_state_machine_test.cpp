/*
 * Checks how a FiniteStateMachine picks the next state and how an FsmState runs its action lists.
 * The first test builds a small machine for each table row and calls CheckTransitions directly,
 * with conditions that count their calls, so both the chosen state and the number of questions
 * asked are visible. The second test puts a null between two recording actions and runs the
 * state's four phases. Agents come from the shared fixture, whose diary pointer refers to the
 * agent made last.
 */
#include "core/fsm/finite_state_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fsm_test_support.h"

using namespace fsm_test;

namespace {

// Yields a fixed answer and counts how often it was asked.
class FixedCondition : public FsmCondition {
 public:
  // The counter is held by reference, so the int passed in must outlive the condition and must not
  // move.
  FixedCondition(bool answer, int& calls) : answer_(answer), calls_(calls) {}
  bool Verify(FsmBehaviour&) override {
    ++calls_;
    return answer_;
  }

 private:
  bool answer_;
  int& calls_;
};

// One transition of a case: 'T' / 'F' condition answer or '-' for no condition; target names
// "B", "C" or "" for none.
struct TransitionRow {
  char condition;
  const char* trueState;
  const char* falseState;
};

struct CheckCase {
  const char* name;
  std::vector<TransitionRow> transitions;
  const char* result;
  std::vector<int> calls;
};

class FiniteStateMachineTest : public FsmTest {};

}  // namespace

TEST_F(FiniteStateMachineTest, CheckTransitionsAsksTransitionsInOrderUntilOneYieldsAState) {
  // In the missing-condition row the first transition names C for both answers, yet B is expected
  // with counts {0, 1}: without a condition, neither target may be used.
  const CheckCase cases[] = {
      {"no transitions", {}, "none", {}},
      {"false picks the false state", {{'F', "B", "C"}}, "C", {1}},
      {"true picks the true state", {{'T', "B", "C"}}, "B", {1}},
      {"true without a true state lets the next decide", {{'T', "", "C"}, {'T', "B", ""}}, "B", {1, 1}},
      {"a missing condition is skipped", {{'-', "C", "C"}, {'F', "", "B"}}, "B", {0, 1}},
      {"the deciding transition stops the asking", {{'T', "B", ""}, {'T', "C", ""}}, "B", {1, 0}},
      {"nothing decides", {{'F', "B", ""}, {'T', "", "C"}}, "none", {1, 1}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    FiniteStateMachine machine("cases");
    FsmState& a = machine.AddState("A");
    machine.AddState("B");
    machine.AddState("C");
    // Sized up front because the conditions keep references to its elements; growing it inside the
    // loop could leave them dangling.
    std::vector<int> calls(c.transitions.size(), 0);
    for (std::size_t i = 0; i < c.transitions.size(); ++i) {
      const TransitionRow& t = c.transitions[i];
      FsmTransition transition;
      if (t.condition != '-') transition.condition = std::make_shared<FixedCondition>(t.condition == 'T', calls[i]);
      transition.trueState = machine.FindState(t.trueState);
      transition.falseState = machine.FindState(t.falseState);
      machine.AddTransition(a, std::move(transition));
    }
    FsmBehaviour* behaviour = MakeAgent(nullptr);
    const FsmState* next = machine.CheckTransitions(*behaviour, &a);
    EXPECT_EQ(next ? next->Name() : "none", c.result);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(FiniteStateMachineTest, NullActionIsSkippedWithAnErrorNamingStateAndList) {
  struct Case {
    const char* list;
    const char* message;
  };
  for (const Case c : {Case{"enter", "[FSM] Walk's Entry Actions list has a null element"},
                       Case{"exit", "[FSM] Walk's Exit Actions list has a null element"},
                       Case{"update", "[FSM] Walk's Update Actions list has a null element"},
                       Case{"fixUpdate", "[FSM] Walk's FixUpdate Actions list has a null element"}}) {
    SCOPED_TRACE(c.list);
    eng.GetLog().ClearRecords();
    FsmState state("Walk");
    // A reference into the state, so the assignment below fills the state's own list.
    FsmState::ActionList& list = std::string(c.list) == "enter"  ? state.EnterActions()
                                 : std::string(c.list) == "exit" ? state.ExitActions()
                                 : std::string(c.list) == "update" ? state.UpdateActions()
                                                                   : state.FixUpdateActions();
    list = {std::make_shared<RecordAction>("first"), nullptr, std::make_shared<RecordAction>("last")};
    // Each case gets a new agent and therefore an empty diary.
    FsmBehaviour* behaviour = MakeAgent(nullptr);
    // All four phases run, but just one list is filled, so exactly one null error is expected. The
    // zero time makes RecordAction write plain labels.
    state.Enter(*behaviour);
    state.Exit(*behaviour);
    state.OnUpdate(*behaviour, 0.f);
    state.OnFixUpdate(*behaviour, 0.f);
    EXPECT_THAT(diary->entries, ::testing::ElementsAre("first", "last"));
    EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error, "null element"), 1u);
    EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, c.message));
  }
}
