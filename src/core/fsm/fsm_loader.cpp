/*
 * Turns the JSON text of a machine into a FiniteStateMachine whose transitions point at its own
 * states and whose names are bound to registry objects. LoadFile reads the text and hands it to
 * Parse, which runs the nested schemas for machine, state and transition over one MachineRead. The
 * rules fill the machine as they go and carry on after a fault, so one load can report many
 * problems. Errors gather in the DataReader, and a single one is enough for the half-built machine
 * to be dropped at the end.
 */
#include "core/fsm/fsm_loader.h"

#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/schema/data_reader.h"
#include "engine/schema/object_schema.h"

namespace Kestrel::FSM {

namespace {

using nlohmann::json;

const ReportStyle& MachineStyle() {
  static const ReportStyle style = AssetStyle();
  return style;
}

// Accepts the empty string too: an empty condition or state name is left to the lookup that
// follows, which reports it like other names it does not find.
ValueSpec<std::string> AnyString(std::string expected) {
  return TextWhere(std::move(expected), "text", [](std::string_view) { return true; });
}

ValueSpec<std::string> NonEmptyString() {
  return TextWhere("a non-empty string", "text", [](std::string_view t) { return !t.empty(); });
}

// The machine being built while its asset is read, with the registry its names bind to.
struct MachineRead {
  // Borrowed from the caller of Parse and used only during the read; the finished machine keeps
  // the created objects, not the registry.
  const FsmRegistry* registry = nullptr;
  std::string name;  // the file's stem unless the asset names it
  // Null until the machine schema has read the name; the rules for states and the initial state
  // dereference it without a test.
  std::shared_ptr<FiniteStateMachine> machine;
  bool hasStates = false;  // a non-empty list of states, whatever their faults
  // One object per name and machine: actions and conditions are shared and stateless.
  std::map<std::string, std::shared_ptr<FsmAction>> actions;
  std::map<std::string, std::shared_ptr<FsmCondition>> conditions;

  std::shared_ptr<FsmAction> Action(DataReader& reader, const std::string& path, const std::string& actionName) {
    return Bind(reader, path, "action", actionName, actions, &FsmRegistry::HasAction, &FsmRegistry::CreateAction);
  }

  std::shared_ptr<FsmCondition> Condition(DataReader& reader, const std::string& path,
                                          const std::string& conditionName) {
    return Bind(reader, path, "condition", conditionName, conditions, &FsmRegistry::HasCondition,
                &FsmRegistry::CreateCondition);
  }

 private:
  // Gets the object for a name: one already made for this machine is reused, otherwise the
  // registry's factory makes it. Failures are not remembered, so an unknown name used in three
  // places is reported three times, each with its own path. The member pointers let actions and
  // conditions share this code.
  template <class T>
  std::shared_ptr<T> Bind(DataReader& reader, const std::string& path, const char* what, const std::string& key,
                          std::map<std::string, std::shared_ptr<T>>& made,
                          bool (FsmRegistry::*has)(std::string_view) const,
                          std::shared_ptr<T> (FsmRegistry::*create)(std::string_view) const) {
    if (auto it = made.find(key); it != made.end()) return it->second;
    if (!(registry->*has)(key)) {
      reader.Error(path, "unknown " + std::string(what) + " " + Quoted(key));
      return nullptr;
    }
    auto object = (registry->*create)(key);
    // The name is registered here, so an empty result is the factory's doing and gets its own
    // message instead of "unknown".
    if (!object) reader.Error(path, "the factory of " + std::string(what) + " " + Quoted(key) + " made nothing");
    if (object) made.emplace(key, object);
    return object;
  }
};

struct TransitionRead {
  MachineRead* read = nullptr;
  FsmTransition transition;
};

// The target of one state's schema. The two update-time fields are staging values, because the
// schema fills plain members while FsmState only offers setters; state points at the object the
// machine already owns.
struct StateRead {
  MachineRead* read = nullptr;
  FsmState* state = nullptr;
  bool useCustomUpdateTime = false;
  float customUpdateTime = 0;
};

// A state a transition leads to, by name; null and absent mean none.
std::function<bool(RuleScope&, const json*, TransitionRead&)> StateRef(std::string key,
                                                                       const FsmState* FsmTransition::*target) {
  // Resolves the name against the machine, which works for later and earlier states alike because
  // ReadStates has added them all before a transition is read. The pointer stored is the machine's
  // own state, so it stays valid as long as the machine does.
  return [key, target](RuleScope& scope, const json* value, TransitionRead& t) {
    if (value == nullptr || value->is_null()) return true;
    if (!value->is_string()) {
      scope.ErrorAt(key, "expected a state name or null");
      return false;
    }
    const FsmState* state = t.read->machine->FindState(value->get<std::string>());
    if (!state) scope.ErrorAt(key, "unknown state " + Quoted(value->get<std::string>()));
    t.transition.*target = state;
    return state != nullptr;
  };
}

const ObjectSchema<TransitionRead>& TransitionSchema() {
  static const ObjectSchema<TransitionRead> schema = [] {
    ObjectSchema<TransitionRead> s("FsmTransition", "A condition and the states it leads to.");
    s.Expected("an object");
    s.Custom(FieldDoc{"condition", "text", "a registered condition"},
             [](RuleScope& scope, const json*, TransitionRead& t) {
               std::string name;
               if (!scope.ReadField("condition", AnyString("a condition name"), name, true)) return false;
               t.transition.condition = t.read->Condition(scope.Reader(), scope.At("condition"), name);
               return t.transition.condition != nullptr;
             });
    s.Custom(FieldDoc{"trueState", "text or null", "the state when the condition holds", nullptr, true},
             StateRef("trueState", &FsmTransition::trueState));
    s.Custom(FieldDoc{"falseState", "text or null", "the state when it does not", nullptr, true},
             StateRef("falseState", &FsmTransition::falseState));
    // Looks at the raw JSON and not at the resolved pointers: a misspelled trueState leaves a null
    // pointer but still counts as given, so it yields "unknown state" without this second message.
    // A transition with both absent or null could never decide anything.
    s.Check([](RuleScope& scope, TransitionRead&) {
      const json* onTrue = scope.Value("trueState");
      const json* onFalse = scope.Value("falseState");
      if ((!onTrue || onTrue->is_null()) && (!onFalse || onFalse->is_null())) {
        scope.Error("", "expected a trueState or a falseState");
      }
    });
    return s;
  }();
  return schema;
}

// Makes the rule for one of the four action lists. The type of the list parameter also picks the
// non-const overload of getters such as EnterActions, which is needed to append to them.
std::function<bool(RuleScope&, const json*, StateRead&)> Actions(std::string key,
                                                                 FsmState::ActionList& (FsmState::*list)()) {
  return [key, list](RuleScope& scope, const json* value, StateRead& s) {
    if (value == nullptr) return true;
    if (!value->is_array()) {
      scope.ErrorAt(key, "expected an array of action names");
      return false;
    }
    bool ok = true;
    // A bad entry is reported under its own index and skipped, and the rest are still checked.
    // Good entries are appended in array order, which is the order they run in.
    for (std::size_t i = 0; i < value->size(); ++i) {
      const json& a = (*value)[i];
      const std::string path = scope.Reader().Child(scope.At(key), i);
      if (!a.is_string()) {
        scope.Reader().Error(path, "expected an action name");
        ok = false;
        continue;
      }
      if (auto action = s.read->Action(scope.Reader(), path, a.get<std::string>())) {
        (s.state->*list)().push_back(std::move(action));
      } else {
        ok = false;
      }
    }
    return ok;
  };
}

const ObjectSchema<StateRead>& StateSchema() {
  static const ObjectSchema<StateRead> schema = [] {
    ObjectSchema<StateRead> s("FsmState", "A state: its actions and its transitions, in priority order.");
    s.Expected("an object");
    // ReadStates has already read and checked the name when it created the state, so it is only
    // declared here.
    s.Known(FieldDoc{"name", "text", "the state's name, unique in the machine"});
    s.Optional("useCustomUpdateTime", &StateRead::useCustomUpdateTime, Flag(), false,
               "runs its update actions at its own pace");
    // Copies the staged value into the state, and so must follow the field it copies.
    s.Then([](RuleScope&, StateRead& r) { r.state->SetUseCustomUpdateTime(r.useCustomUpdateTime); });
    s.Optional("customUpdateTime", &StateRead::customUpdateTime,
               NumberWhere<float>("a number of seconds, 0 or more", "seconds >= 0", [](double v) { return v >= 0; }),
               0.f, "seconds between updates");
    s.Then([](RuleScope&, StateRead& r) { r.state->SetCustomUpdateTime(r.customUpdateTime); });
    const FieldDoc actions{"", "list of texts", "registered actions", nullptr, true};
    auto named = [&actions](const char* key) {
      FieldDoc doc = actions;
      doc.name = key;
      return doc;
    };
    s.Custom(named("enterActions"), Actions("enterActions", &FsmState::EnterActions));
    s.Custom(named("exitActions"), Actions("exitActions", &FsmState::ExitActions));
    s.Custom(named("fixUpdateActions"), Actions("fixUpdateActions", &FsmState::FixUpdateActions));
    s.Custom(named("updateActions"), Actions("updateActions", &FsmState::UpdateActions));
    // The field's documentation points into the transition schema, a function-local static:
    // calling it here builds it first, and it lives until the program ends.
    s.Custom(FieldDoc{"transitions", "list of FsmTransition", "in priority order", &TransitionSchema().Doc(), true},
             [](RuleScope& scope, const json* value, StateRead& s) {
               if (value == nullptr) return true;
               if (!value->is_array()) {
                 scope.ErrorAt("transitions", "expected an array of transitions");
                 return false;
               }
               bool ok = true;
               for (std::size_t i = 0; i < value->size(); ++i) {
                 TransitionRead t{s.read, {}};
                 const std::string path = scope.Reader().Child(scope.At("transitions"), i);
                 // Read into its own variable first; writing the call after "ok &&" would stop
                 // checking transitions after the first bad one.
                 const bool read = TransitionSchema().Read(scope.Reader(), (*value)[i], path, t);
                 ok = ok && read;
                 // A transition with faults is added as well, even with a null condition. That has
                 // no effect on agents, since its error makes Parse withhold the machine. Entries
                 // are added in array order, which becomes their priority.
                 if ((*value)[i].is_object()) s.read->machine->AddTransition(*s.state, std::move(t.transition));
               }
               return ok;
             });
    return s;
  }();
  return schema;
}

// States first, so that transitions may name states further down the list.
bool ReadStates(RuleScope& scope, const json* states, MachineRead& m) {
  if (states == nullptr) {
    scope.Reader().Missing(scope.At("states"), "an array of states");
    return false;
  }
  if (!states->is_array()) {
    scope.ErrorAt("states", "expected an array of states");
    return false;
  }
  if (states->empty()) {
    scope.ErrorAt("states", "expected at least one state");
    return false;
  }
  m.hasStates = true;
  DataReader& reader = scope.Reader();
  const std::string statesAt = scope.At("states");
  // Runs parallel to the JSON array: a null is pushed for each entry before it is checked, so a
  // rejected entry keeps its slot and the second pass can pair states with their JSON by index.
  std::vector<FsmState*> byIndex;
  std::map<std::string, std::size_t> firstIndex;
  bool ok = true;
  for (std::size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    const std::string at = reader.Child(statesAt, i);
    byIndex.push_back(nullptr);
    if (!s.is_object()) {
      reader.Error(at, "expected an object");
      ok = false;
      continue;
    }
    auto n = s.find("name");
    if (n == s.end()) {
      reader.Missing(reader.Child(at, "name"), "the state's name");
      ok = false;
      continue;
    }
    if (!n->is_string() || n->get<std::string>().empty()) {
      reader.Error(reader.Child(at, "name"), "expected a non-empty string");
      ok = false;
      continue;
    }
    const std::string stateName = n->get<std::string>();
    // emplace leaves an existing entry alone, so the index kept is the first one. For the names
    // Move, Attack, Move, the entry at index 2 is refused and the message points back to index 0.
    if (auto [it, fresh] = firstIndex.emplace(stateName, i); !fresh) {
      reader.Error(reader.Child(at, "name"), "duplicate state name " + Quoted(stateName) + " (first at " +
                                                 reader.Child(reader.Child(statesAt, it->second), "name") + ")");
      ok = false;
      continue;
    }
    // The address is kept while more states are added, which works because the machine holds each
    // state through its own unique_ptr.
    byIndex.back() = &m.machine->AddState(stateName);
  }
  for (std::size_t i = 0; i < states->size(); ++i) {
    if (!byIndex[i]) continue;
    StateRead state{&m, byIndex[i]};
    // The read stands to the left of "&&" so that it runs for each accepted state, even after an
    // earlier one has failed.
    ok = StateSchema().Read(reader, (*states)[i], reader.Child(statesAt, i), state) && ok;
  }
  return ok;
}

const ObjectSchema<MachineRead>& MachineSchema() {
  static const ObjectSchema<MachineRead> schema = [] {
    ObjectSchema<MachineRead> s("FiniteStateMachine", "A state machine bound to registered actions and conditions.");
    s.Expected("an object");
    // The order of the rules from here on matters: the name, then the machine built from it, then
    // its states, then the initial state looked up among them. Without a name, the one Parse put
    // in m.name stays.
    s.Custom(FieldDoc{"name", "text", "the machine's name", nullptr, true, "the file's stem"},
             [](RuleScope& scope, const json* value, MachineRead& m) {
               return value == nullptr || scope.ReadField("name", NonEmptyString(), m.name, false);
             });
    // The machine takes its name in the constructor and has no setter for it, so it can't be
    // created before the name is known.
    s.Check([](RuleScope&, MachineRead& m) { m.machine = std::make_shared<FiniteStateMachine>(m.name); });
    s.Known(FieldDoc{"initialState", "text", "the state it starts in"});
    s.Custom(FieldDoc{"states", "list of FsmState", "at least one", &StateSchema().Doc()}, ReadStates);
    // initialState is read in a check after the states because the lookup needs them in the
    // machine; the Known line above only declares the field.
    s.Check([](RuleScope& scope, MachineRead& m) {
      std::string initial;
      if (!scope.ReadField("initialState", AbsentAs(AnyString("a state name"), "the name of the initial state"),
                           initial, true)) {
        return;
      }
      if (const FsmState* state = m.machine->FindState(initial)) {
        // Without a usable list of states no name could be found, and that fault is already
        // reported, so a second message is left out.
        m.machine->SetInitialState(state);
      } else if (m.hasStates) {
        scope.ErrorAt("initialState", "unknown state " + Quoted(initial));
      }
    });
    return s;
  }();
  return schema;
}

// The common exit of both entry points: logs each error once and makes sure that a result with
// errors carries no machine. LoadFile comes here directly only when the file can't be read;
// otherwise Parse does it.
FsmLoadResult Finish(FsmLoadResult result) {
  for (const std::string& e : result.errors) engine::Log::Error(e);
  if (!result.errors.empty()) result.machine.reset();
  return result;
}

}  // namespace

FsmLoadResult FsmLoader::Parse(std::string_view text, std::string_view sourceName, const FsmRegistry& registry) {
  FsmLoadResult result;
  DataReader reader(std::string(sourceName), MachineStyle());
  MachineRead read;
  read.registry = &registry;
  // The default name comes from the source name, not from the path opened: "fsm/zombie.json" gives
  // "zombie".
  read.name = std::filesystem::path(sourceName).stem().string();
  if (const std::optional<json> root = ParseDataDocument(std::string(text), reader)) {
    MachineSchema().Read(reader, *root, reader.Root(), read);
  }
  // The reader's error lines decide the outcome; the result of Read above is not used. The move
  // turns the machine into a pointer to const, so holders of the result can only read it.
  result.errors = reader.Lines();
  if (result.errors.empty()) result.machine = std::move(read.machine);
  return Finish(std::move(result));
}

FsmLoadResult FsmLoader::LoadFile(const std::filesystem::path& path, const FsmRegistry& registry,
                                  std::string_view sourceName) {
  // generic_string writes the path with forward slashes, so messages look the same on each
  // platform.
  const std::string source = sourceName.empty() ? path.generic_string() : std::string(sourceName);
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    FsmLoadResult result;
    result.errors.push_back(source + ": cannot be read (missing or unreadable file)");
    return Finish(std::move(result));
  }
  return Parse(*text, source, registry);
}

}  // namespace Kestrel::FSM
