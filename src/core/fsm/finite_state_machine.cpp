/*
 * Keeps a machine's states and their outgoing transitions, and picks the next state by testing
 * conditions in insertion order.
 */
#include "core/fsm/finite_state_machine.h"

namespace Kestrel::FSM {

FsmState& FiniteStateMachine::AddState(std::string name) {
  // Each state has its own allocation, so returned references and the addresses keying
  // transitions_ stay valid when the vector grows.
  states_.push_back(std::make_unique<FsmState>(std::move(name)));
  return *states_.back();
}

const FsmState* FiniteStateMachine::FindState(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->Name() == name) return state.get();
  }
  return nullptr;
}

void FiniteStateMachine::AddTransition(const FsmState& from, FsmTransition transition) {
  transitions_[&from].push_back(std::move(transition));
}

const std::vector<FsmTransition>* FiniteStateMachine::Transitions(const FsmState& from) const {
  auto it = transitions_.find(&from);
  return it == transitions_.end() ? nullptr : &it->second;
}

const FsmState* FiniteStateMachine::CheckTransitions(FsmBehaviour& fsmBehaviour, const FsmState* currentState) const {
  if (!currentState) return nullptr;
  const std::vector<FsmTransition>* transitions = Transitions(*currentState);
  if (!transitions) return nullptr;
  for (const FsmTransition& transition : *transitions) {
    if (!transition.condition) continue;
    const FsmState* candidate =
        transition.condition->Verify(fsmBehaviour) ? transition.trueState : transition.falseState;
    // A null target means no move, so the next transition is tried; the first non-null one wins,
    // and later conditions, which may halt the unit, are not run.
    if (candidate) return candidate;
  }
  return nullptr;
}

}  // namespace Kestrel::FSM
