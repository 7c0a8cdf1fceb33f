/*
 * Runs a state's action lists, in order, through one shared loop; enter and exit actions receive a
 * dt of 0, while the two update lists get the caller's dt.
 */
#include "core/fsm/fsm_state.h"

#include "engine/log.h"

namespace Kestrel::FSM {

void FsmState::Enter(FsmBehaviour& fsmBehaviour) const { Run(enterActions_, "Entry", fsmBehaviour, 0.f); }

void FsmState::Exit(FsmBehaviour& fsmBehaviour) const { Run(exitActions_, "Exit", fsmBehaviour, 0.f); }

void FsmState::OnUpdate(FsmBehaviour& fsmBehaviour, float dt) const {
  Run(updateActions_, "Update", fsmBehaviour, dt);
}

void FsmState::OnFixUpdate(FsmBehaviour& fsmBehaviour, float dt) const {
  Run(fixUpdateActions_, "FixUpdate", fsmBehaviour, dt);
}

void FsmState::Run(const ActionList& actions, const char* listName, FsmBehaviour& fsmBehaviour, float dt) const {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    FsmAction* action = actions[i].get();
    if (!action) {
      engine::Log::Error("[FSM] " + name_ + "'s " + listName + " Actions list has a null element");
      // A null entry costs only itself: the actions after it still run.
      continue;
    }
    action->Execute(fsmBehaviour, dt);
  }
}

}  // namespace Kestrel::FSM
