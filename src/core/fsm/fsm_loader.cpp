#include "core/fsm/fsm_loader.h"

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json_repeated_keys.h"

#include "engine/log.h"

namespace Kestrel::FSM {

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

using KeySet = std::span<const std::string_view>;
constexpr std::array<std::string_view, 3> MACHINE_KEYS = {"name", "initialState", "states"};
constexpr std::array<std::string_view, 8> STATE_KEYS = {
    "name", "useCustomUpdateTime", "customUpdateTime", "enterActions", "exitActions", "fixUpdateActions",
    "updateActions", "transitions"};
constexpr std::array<std::string_view, 3> TRANSITION_KEYS = {"condition", "trueState", "falseState"};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string KeyList(KeySet keys) {
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}


class MachineReader {
 public:
  MachineReader(std::string_view source, const FsmRegistry& registry, std::vector<std::string>& errors)
      : source_(source), registry_(registry), errors_(errors) {}

  void Error(const Pointer& at, const std::string& what) {
    const std::string where = at.to_string();
    errors_.push_back(source_ + ": " + (where.empty() ? "(root)" : where) + ": " + what);
  }

  std::shared_ptr<FiniteStateMachine> Read(const json& root) {
    const Pointer top;
    if (!root.is_object()) {
      Error(top, "expected an object");
      return nullptr;
    }
    CheckKeys(root, top, MACHINE_KEYS);

    std::string name = std::filesystem::path(source_).stem().string();
    if (auto it = root.find("name"); it != root.end()) {
      if (it->is_string() && !it->get<std::string>().empty()) {
        name = it->get<std::string>();
      } else {
        Error(top / "name", "expected a non-empty string");
      }
    }
    auto machine = std::make_shared<FiniteStateMachine>(name);

    const Pointer statesAt = top / "states";
    auto statesIt = root.find("states");
    const json* states = nullptr;
    if (statesIt == root.end()) {
      Error(statesAt, "missing (expected an array of states)");
    } else if (!statesIt->is_array()) {
      Error(statesAt, "expected an array of states");
    } else if (statesIt->empty()) {
      Error(statesAt, "expected at least one state");
    } else {
      states = &*statesIt;
    }

    // States first, so that transitions may name states further down the list.
    std::vector<FsmState*> byIndex;
    if (states) {
      std::map<std::string, std::size_t> firstIndex;
      for (std::size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        const Pointer at = statesAt / i;
        byIndex.push_back(nullptr);
        if (!s.is_object()) {
          Error(at, "expected an object");
          continue;
        }
        auto n = s.find("name");
        if (n == s.end()) {
          Error(at / "name", "missing (expected the state's name)");
          continue;
        }
        if (!n->is_string() || n->get<std::string>().empty()) {
          Error(at / "name", "expected a non-empty string");
          continue;
        }
        const std::string stateName = n->get<std::string>();
        if (auto [it, fresh] = firstIndex.emplace(stateName, i); !fresh) {
          Error(at / "name", "duplicate state name " + Quoted(stateName) + " (first at " +
                                 (statesAt / it->second / "name").to_string() + ")");
          continue;
        }
        byIndex.back() = &machine->AddState(stateName);
      }
      for (std::size_t i = 0; i < states->size(); ++i) {
        if (byIndex[i]) ReadState((*states)[i], statesAt / i, *byIndex[i], *machine);
      }
    }

    const Pointer initialAt = top / "initialState";
    if (auto it = root.find("initialState"); it == root.end()) {
      Error(initialAt, "missing (expected the name of the initial state)");
    } else if (!it->is_string()) {
      Error(initialAt, "expected a state name");
    } else if (const FsmState* initial = machine->FindState(it->get<std::string>())) {
      machine->SetInitialState(initial);
    } else if (states) {
      Error(initialAt, "unknown state " + Quoted(it->get<std::string>()));
    }
    return machine;
  }

 private:
  void CheckKeys(const json& object, const Pointer& at, KeySet allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (std::string_view k : allowed) known = known || k == it.key();
      if (!known) Error(at / it.key(), "unknown key (expected one of " + KeyList(allowed) + ")");
    }
  }

  void ReadState(const json& s, const Pointer& at, FsmState& state, FiniteStateMachine& machine) {
    CheckKeys(s, at, STATE_KEYS);
    if (auto it = s.find("useCustomUpdateTime"); it != s.end()) {
      if (it->is_boolean()) {
        state.SetUseCustomUpdateTime(it->get<bool>());
      } else {
        Error(at / "useCustomUpdateTime", "expected true or false");
      }
    }
    if (auto it = s.find("customUpdateTime"); it != s.end()) {
      if (it->is_number() && it->get<double>() >= 0) {
        state.SetCustomUpdateTime(it->get<float>());
      } else {
        Error(at / "customUpdateTime", "expected a number of seconds, 0 or more");
      }
    }
    ReadActions(s, at, "enterActions", state.EnterActions());
    ReadActions(s, at, "exitActions", state.ExitActions());
    ReadActions(s, at, "fixUpdateActions", state.FixUpdateActions());
    ReadActions(s, at, "updateActions", state.UpdateActions());

    auto it = s.find("transitions");
    if (it == s.end()) return;
    const Pointer listAt = at / "transitions";
    if (!it->is_array()) {
      Error(listAt, "expected an array of transitions");
      return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& t = (*it)[i];
      const Pointer tAt = listAt / i;
      if (!t.is_object()) {
        Error(tAt, "expected an object");
        continue;
      }
      CheckKeys(t, tAt, TRANSITION_KEYS);
      FsmTransition transition;
      if (auto c = t.find("condition"); c == t.end()) {
        Error(tAt / "condition", "missing (expected a condition name)");
      } else if (!c->is_string()) {
        Error(tAt / "condition", "expected a condition name");
      } else {
        transition.condition = Condition(c->get<std::string>(), tAt / "condition");
      }
      transition.trueState = StateRef(t, tAt, "trueState", machine);
      transition.falseState = StateRef(t, tAt, "falseState", machine);
      const bool named = (t.contains("trueState") && !t["trueState"].is_null()) ||
                         (t.contains("falseState") && !t["falseState"].is_null());
      if (!named) Error(tAt, "expected a trueState or a falseState");
      machine.AddTransition(state, std::move(transition));
    }
  }

  void ReadActions(const json& s, const Pointer& at, const char* key, FsmState::ActionList& out) {
    auto it = s.find(key);
    if (it == s.end()) return;
    const Pointer listAt = at / key;
    if (!it->is_array()) {
      Error(listAt, "expected an array of action names");
      return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& a = (*it)[i];
      if (!a.is_string()) {
        Error(listAt / i, "expected an action name");
        continue;
      }
      if (auto action = Action(a.get<std::string>(), listAt / i)) out.push_back(std::move(action));
    }
  }

  const FsmState* StateRef(const json& t, const Pointer& at, const char* key, const FiniteStateMachine& machine) {
    auto it = t.find(key);
    if (it == t.end() || it->is_null()) return nullptr;
    if (!it->is_string()) {
      Error(at / key, "expected a state name or null");
      return nullptr;
    }
    const FsmState* state = machine.FindState(it->get<std::string>());
    if (!state) Error(at / key, "unknown state " + Quoted(it->get<std::string>()));
    return state;
  }

  // One object per name and machine: actions and conditions are shared and stateless.
  std::shared_ptr<FsmAction> Action(const std::string& name, const Pointer& at) {
    if (auto it = actions_.find(name); it != actions_.end()) return it->second;
    if (!registry_.HasAction(name)) {
      Error(at, "unknown action " + Quoted(name));
      return nullptr;
    }
    auto action = registry_.CreateAction(name);
    if (!action) Error(at, "the factory of action " + Quoted(name) + " made nothing");
    if (action) actions_.emplace(name, action);
    return action;
  }

  std::shared_ptr<FsmCondition> Condition(const std::string& name, const Pointer& at) {
    if (auto it = conditions_.find(name); it != conditions_.end()) return it->second;
    if (!registry_.HasCondition(name)) {
      Error(at, "unknown condition " + Quoted(name));
      return nullptr;
    }
    auto condition = registry_.CreateCondition(name);
    if (!condition) Error(at, "the factory of condition " + Quoted(name) + " made nothing");
    if (condition) conditions_.emplace(name, condition);
    return condition;
  }

  std::string source_;
  const FsmRegistry& registry_;
  std::vector<std::string>& errors_;
  std::map<std::string, std::shared_ptr<FsmAction>> actions_;
  std::map<std::string, std::shared_ptr<FsmCondition>> conditions_;
};

FsmLoadResult Finish(FsmLoadResult result) {
  for (const std::string& e : result.errors) engine::Log::Error(e);
  if (!result.errors.empty()) result.machine.reset();
  return result;
}

}  // namespace

FsmLoadResult FsmLoader::Parse(std::string_view text, std::string_view sourceName, const FsmRegistry& registry) {
  FsmLoadResult result;
  MachineReader reader(sourceName, registry, result.errors);
  std::vector<Pointer> duplicates;
  json root;
  try {
    root = engine::ParseJsonReportingRepeatedKeys(text, duplicates);
  } catch (const json::exception& e) {
    result.errors.push_back(std::string(sourceName) + ": invalid JSON: " + e.what());
    return Finish(std::move(result));
  }
  for (const Pointer& p : duplicates) reader.Error(p, "repeated key (each key may appear once)");
  std::shared_ptr<FiniteStateMachine> machine = reader.Read(root);
  if (result.errors.empty()) result.machine = std::move(machine);
  return Finish(std::move(result));
}

FsmLoadResult FsmLoader::LoadFile(const std::filesystem::path& path, const FsmRegistry& registry,
                                  std::string_view sourceName) {
  const std::string source = sourceName.empty() ? path.generic_string() : std::string(sourceName);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    FsmLoadResult result;
    result.errors.push_back(source + ": cannot be read (missing or unreadable file)");
    return Finish(std::move(result));
  }
  return Parse(text.str(), source, registry);
}

}  // namespace Kestrel::FSM
