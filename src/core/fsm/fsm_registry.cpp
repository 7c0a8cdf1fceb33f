/*
 * Looks up factories by name in two separate tables, so an action and a condition may share a
 * name. Registering fills the tables and returns whether the entry was taken; a create call runs
 * the stored factory, so the name must be registered before it.
 */
#include "core/fsm/fsm_registry.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::FSM {

FsmRegistry& FsmRegistry::Instance() { return engine::Engine::Current().Service<FsmRegistry>(); }

bool FsmRegistry::RegisterAction(std::string name, ActionFactory factory) {
  if (name.empty() || !factory) {
    engine::Log::Error("[FSM] an action needs a name and a factory");
    return false;
  }
  // Checked before the moves below, because the message still needs the name.
  if (actions_.count(name)) {
    engine::Log::Error("[FSM] action \"" + name + "\" is registered twice; the first one is kept");
    return false;
  }
  actions_.emplace(std::move(name), std::move(factory));
  return true;
}

bool FsmRegistry::RegisterCondition(std::string name, ConditionFactory factory) {
  if (name.empty() || !factory) {
    engine::Log::Error("[FSM] a condition needs a name and a factory");
    return false;
  }
  if (conditions_.count(name)) {
    engine::Log::Error("[FSM] condition \"" + name + "\" is registered twice; the first one is kept");
    return false;
  }
  conditions_.emplace(std::move(name), std::move(factory));
  return true;
}

std::shared_ptr<FsmAction> FsmRegistry::CreateAction(std::string_view name) const {
  // The map's std::less<> lets find take the string_view without building a std::string.
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second();
}

std::shared_ptr<FsmCondition> FsmRegistry::CreateCondition(std::string_view name) const {
  auto it = conditions_.find(name);
  return it == conditions_.end() ? nullptr : it->second();
}

}  // namespace Kestrel::FSM
