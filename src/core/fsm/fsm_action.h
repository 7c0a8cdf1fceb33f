#pragma once
// One step of a state's behaviour. Actions are shared by every agent running the machine, so they
// keep no per-agent state: whatever they need they fetch through the behaviour's GetComponent.
namespace Kestrel::FSM {

class FsmBehaviour;

class FsmAction {
 public:
  virtual ~FsmAction() = default;
  // dt is 0 for enter and exit actions.
  virtual void Execute(FsmBehaviour& fsmBehaviour, float dt) = 0;
};

}  // namespace Kestrel::FSM
