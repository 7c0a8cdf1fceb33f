#pragma once
// The actions and conditions that machine assets may name, registered in code by name. Assets
// are bound to them when loaded; a name registered twice keeps its first factory (and says so).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/fsm/fsm_action.h"
#include "core/fsm/fsm_condition.h"

namespace Kestrel::FSM {

class FsmRegistry {
 public:
  using ActionFactory = std::function<std::shared_ptr<FsmAction>()>;
  using ConditionFactory = std::function<std::shared_ptr<FsmCondition>()>;

  // The game's registry, one per engine.
  static FsmRegistry& Instance();

  bool RegisterAction(std::string name, ActionFactory factory);
  bool RegisterCondition(std::string name, ConditionFactory factory);
  template <class T>
  bool RegisterAction(std::string name) {
    return RegisterAction(std::move(name), [] { return std::make_shared<T>(); });
  }
  template <class T>
  bool RegisterCondition(std::string name) {
    return RegisterCondition(std::move(name), [] { return std::make_shared<T>(); });
  }

  bool HasAction(std::string_view name) const { return actions_.find(name) != actions_.end(); }
  bool HasCondition(std::string_view name) const { return conditions_.find(name) != conditions_.end(); }
  // Null for an unknown name (or a factory that made nothing).
  std::shared_ptr<FsmAction> CreateAction(std::string_view name) const;
  std::shared_ptr<FsmCondition> CreateCondition(std::string_view name) const;

 private:
  std::map<std::string, ActionFactory, std::less<>> actions_;
  std::map<std::string, ConditionFactory, std::less<>> conditions_;
};

}  // namespace Kestrel::FSM
