#pragma once
// Loads a machine asset (JSON) and binds it to the actions and conditions of a registry.
//
//   {
//     "name": "zombie",                       optional; default: the file's stem
//     "initialState": "Move",
//     "states": [
//       { "name": "Move",
//         "useCustomUpdateTime": false,       optional
//         "customUpdateTime": 0.0,            optional, seconds, 0 or more
//         "enterActions": ["StartMoveAction"], "exitActions": [], "updateActions": [],
//         "fixUpdateActions": [],             optional lists of registered action names
//         "transitions": [                    optional, in priority order
//           { "condition": "DetectBarrierCondition", "trueState": "Attack", "falseState": null } ] },
//       ...
//     ]
//   }
//
// Every field is checked, unknown and repeated keys too. Each problem is reported (and logged as
// an error) as "<source>: <JSON pointer>: <what was expected>", for example
//   fsm/zombie.json: /states/2/transitions/0/condition: unknown condition "DetectBarrier"
// and a machine with any problem is not built at all.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/fsm/finite_state_machine.h"
#include "core/fsm/fsm_registry.h"

namespace Kestrel::FSM {

struct FsmLoadResult {
  std::shared_ptr<const FiniteStateMachine> machine;  // null when anything was wrong
  std::vector<std::string> errors;
  bool Ok() const { return machine != nullptr; }
};

class FsmLoader {
 public:
  // sourceName names the asset in messages; empty: the path as given.
  static FsmLoadResult LoadFile(const std::filesystem::path& path, const FsmRegistry& registry,
                                std::string_view sourceName = {});
  static FsmLoadResult Parse(std::string_view text, std::string_view sourceName, const FsmRegistry& registry);
};

}  // namespace Kestrel::FSM
