#pragma once
// A state machine as data: its states, the initial one and each state's outgoing transitions in
// priority order. Built once (by FsmLoader from a JSON asset, or in code) and then shared,
// read-only, by every agent that runs it; the per-agent part lives in FsmBehaviour.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/fsm/fsm_state.h"
#include "core/fsm/fsm_transition.h"

namespace Kestrel::FSM {

class FsmBehaviour;

class FiniteStateMachine {
 public:
  explicit FiniteStateMachine(std::string name) : name_(std::move(name)) {}
  FiniteStateMachine(const FiniteStateMachine&) = delete;
  FiniteStateMachine& operator=(const FiniteStateMachine&) = delete;

  const std::string& Name() const { return name_; }

  // States are owned by the machine and keep their address.
  FsmState& AddState(std::string name);
  const FsmState* FindState(std::string_view name) const;
  const std::vector<std::unique_ptr<FsmState>>& States() const { return states_; }

  const FsmState* InitialState() const { return initialState_; }
  void SetInitialState(const FsmState* state) { initialState_ = state; }

  void AddTransition(const FsmState& from, FsmTransition transition);
  // Null when the state has none.
  const std::vector<FsmTransition>* Transitions(const FsmState& from) const;

  // The first state that a transition of currentState yields, asking them in order: a transition
  // without a condition is skipped, else its condition is verified and trueState or falseState is
  // the candidate; a candidate that is none lets the next transition decide. Null when none
  // yields a state. Conditions after the deciding transition are not verified.
  const FsmState* CheckTransitions(FsmBehaviour& fsmBehaviour, const FsmState* currentState) const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<FsmState>> states_;
  const FsmState* initialState_ = nullptr;
  std::unordered_map<const FsmState*, std::vector<FsmTransition>> transitions_;
};

}  // namespace Kestrel::FSM
