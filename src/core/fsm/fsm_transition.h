#pragma once
#include <memory>

#include "core/fsm/fsm_condition.h"

namespace Kestrel::FSM {

class FsmState;

// Where to go when the condition holds (trueState) or not (falseState); none means "no
// decision", so the next transition of the state is asked.
struct FsmTransition {
  std::shared_ptr<FsmCondition> condition;
  const FsmState* trueState = nullptr;
  const FsmState* falseState = nullptr;
};

}  // namespace Kestrel::FSM
