#pragma once
// A test that decides a transition. Shared and stateless like actions; a condition may act on
// the agent while it is verified (the barrier conditions stop the agent when they fire).
namespace Kestrel::FSM {

class FsmBehaviour;

class FsmCondition {
 public:
  virtual ~FsmCondition() = default;
  virtual bool Verify(FsmBehaviour& fsmBehaviour) = 0;
};

}  // namespace Kestrel::FSM
