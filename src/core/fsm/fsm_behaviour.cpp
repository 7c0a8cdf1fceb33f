/*
 * Steps one agent through its shared machine. The start, pause and stop calls set the status, and
 * the three tick passes do nothing unless it is Playing. The update passes run the current state's
 * actions, and the late pass asks for a transition. CheckTransitions itself does not look at the
 * status, so a direct call can change state while paused.
 */
#include "core/fsm/fsm_behaviour.h"

#include <string>

#include "engine/log.h"

namespace Kestrel::FSM {

void FsmBehaviour::StartFsm() {
  if (!stateMachine_) {
    engine::Log::Error("FsmBehaviour on \"" + GetGameObject().Name() +
                       "\" has no state machine attached to it, the state machine can't be initialized.");
    return;
  }
  const FsmState* initial = stateMachine_->InitialState();
  if (!initial) {
    engine::Log::Error("<b><color=white>" + stateMachine_->Name() +
                       "</color></b> has no initial state attached to it, the state machine can't be initialized.");
    return;
  }
  // A fresh run: time gathered in an earlier run does not count.
  updateTimer_ = 0;
  fixUpdateTimer_ = 0;
  // Set before Enter, so that enter actions asking for CurrentState already see the initial state.
  currentState_ = initial;
  initial->Enter(*this);
  status_ = FsmStatus::Playing;
}

void FsmBehaviour::PauseFsm() {
  if (status_ == FsmStatus::Playing) status_ = FsmStatus::Pause;
}

void FsmBehaviour::UnPauseFsm() {
  if (status_ == FsmStatus::Pause) status_ = FsmStatus::Playing;
}

void FsmBehaviour::StopFsm() { status_ = FsmStatus::Stop; }

void FsmBehaviour::CheckTransitions() {
  if (!stateMachine_ || !currentState_) return;
  const FsmState* next = stateMachine_->CheckTransitions(*this, currentState_);
  if (!next) return;
  // Kept because currentState_ is overwritten before listeners get the pair; when a state yields
  // itself, both pointers are equal and its exit and enter actions still run.
  const FsmState* previous = currentState_;
  previous->Exit(*this);
  currentState_ = next;
  next->Enter(*this);
  onStateChanged_.Invoke(previous, next);
  updateTimer_ = 0;
  fixUpdateTimer_ = 0;
}

void FsmBehaviour::OnTickableUpdated(float dt) {
  const FsmState* state = currentState_;
  if (status_ != FsmStatus::Playing || !state) return;
  if (!state->UseCustomUpdateTime()) {
    state->OnUpdate(*this, dt);
    return;
  }
  updateTimer_ += dt;
  // With a custom time of 0.5 and frames of 0.2, the third frame reaches 0.6 and runs the actions
  // with 0.6; the excess 0.1 is not carried over.
  if (updateTimer_ > state->CustomUpdateTime()) {
    state->OnUpdate(*this, updateTimer_);
    updateTimer_ = 0;
  }
}

void FsmBehaviour::OnTickableFixedUpdated(float dt) {
  const FsmState* state = currentState_;
  if (status_ != FsmStatus::Playing || !state) return;
  if (!state->UseCustomUpdateTime()) {
    state->OnFixUpdate(*this, dt);
    return;
  }
  fixUpdateTimer_ += dt;
  if (fixUpdateTimer_ > state->CustomUpdateTime()) {
    state->OnFixUpdate(*this, fixUpdateTimer_);
    fixUpdateTimer_ = 0;
  }
}

void FsmBehaviour::OnTickableLateUpdated() {
  if (status_ != FsmStatus::Playing || !currentState_) return;
  CheckTransitions();
}

}  // namespace Kestrel::FSM
