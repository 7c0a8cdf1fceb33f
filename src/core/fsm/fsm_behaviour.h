#pragma once
// Runs a shared FiniteStateMachine for one agent, on the TickManager's passes (all machines tick
// in the FsmBehaviour group). While Playing with a current state:
//   frame update  the state's update actions with the frame dt, or, with a custom update time,
//                 with the time gathered once it exceeds that time (then the count starts over);
//   physics step  the same with the fixed-update actions and their own gathered time;
//   late update   CheckTransitions.
// A yielded state (the current one too) is changed to by running the old state's exit actions and
// the new one's enter actions, raising OnStateChanged(previous, new) and zeroing both timers.
// Paused, the behaviour neither updates nor changes state and keeps its timers; StopFsm runs no
// exit actions, and a later StartFsm enters the initial state afresh.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "core/fsm/finite_state_machine.h"
#include "core/fsm/fsm_state.h"
#include "core/fsm/fsm_status.h"
#include "core/process/multicast_callback.h"
#include "core/tick/tick_group_id.h"
#include "core/tick/tickable_behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace Kestrel::FSM {

class FsmBehaviour : public Core::Runtime::TickableBehaviour {
 public:
  using StateChanged = Core::Runtime::MulticastCallback<const FsmState*, const FsmState*>;

  explicit FsmBehaviour(std::shared_ptr<const FiniteStateMachine> stateMachine = nullptr)
      : stateMachine_(std::move(stateMachine)) {}

  const FiniteStateMachine* StateMachine() const { return stateMachine_.get(); }
  void SetStateMachine(std::shared_ptr<const FiniteStateMachine> stateMachine) {
    stateMachine_ = std::move(stateMachine);
  }
  const FsmState* CurrentState() const { return currentState_; }
  FsmStatus Status() const { return status_; }
  float UpdateTimer() const { return updateTimer_; }
  float FixUpdateTimer() const { return fixUpdateTimer_; }
  // (previous, new) after every change of state.
  StateChanged& OnStateChanged() { return onStateChanged_; }

  void StartFsm();
  void PauseFsm();
  void UnPauseFsm();
  void StopFsm();
  void CheckTransitions();

  // The agent's component T, looked up once and then cached; a miss is not cached, and a cached
  // component that has been destroyed is looked up again.
  template <class T>
  T* GetComponent() {
    static_assert(std::is_base_of_v<engine::Component, T>);
    const std::type_index key(typeid(T));
    if (auto it = cachedComponents_.find(key); it != cachedComponents_.end()) {
      if (it->second.component.Get()) return static_cast<T*>(it->second.typed);
      cachedComponents_.erase(it);
    }
    T* found = GetGameObject().GetComponent<T>();
    if (found) cachedComponents_.emplace(key, CachedComponent{engine::Handle<engine::Component>(found), found});
    return found;
  }

  int GetId() const override { return Core::Runtime::TickGroups::FSM_BEHAVIOUR; }
  void OnTickableUpdated(float dt) override;
  void OnTickableFixedUpdated(float dt) override;
  void OnTickableLateUpdated() override;

 private:
  struct CachedComponent {
    engine::Handle<engine::Component> component;  // tells whether it still exists
    void* typed;                                  // the same component as the type asked for
  };

  std::shared_ptr<const FiniteStateMachine> stateMachine_;
  const FsmState* currentState_ = nullptr;
  FsmStatus status_ = FsmStatus::Stop;
  std::unordered_map<std::type_index, CachedComponent> cachedComponents_;
  StateChanged onStateChanged_;
  float updateTimer_ = 0;
  float fixUpdateTimer_ = 0;
};

}  // namespace Kestrel::FSM
