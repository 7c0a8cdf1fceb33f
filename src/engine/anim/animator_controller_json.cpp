// The JSON form of an animator controller:
//
// { "name": "zombie",
//   "clips": [ { "name": "zombie_atk", "length": 1.0, "loop": true,
//                "events": [ { "time": 0.4, "name": "DealDamage" } ] } ],
//   "parameters": [ { "name": "Move", "type": "bool" },                  // float | int | bool | trigger
//                   { "name": "AttackSpeed", "type": "float", "default": 1 } ],
//   "states": [ { "name": "Attack", "clip": "zombie_atk", "speed": 1, "speedParameter": "AttackSpeed" } ],
//   "defaultState": "Attack",                                             // optional, else the first state
//   "transitions": [ { "from": "Idle", "to": "Move",                     // or "anyState": true
//                      "conditions": [ { "parameter": "Move", "mode": "if" } ],  // if | ifNot | greater
//                      "exitTime": 1.0,                                  //   | less | equals | notEqual
//                      "canTransitionToSelf": false } ] }
//
// Every fault is reported with the source, the JSON path and what was expected; unknown keys are
// faults too, so a misspelt key cannot silently fall back to a default.
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/log.h"
#include "engine/schema/data_reader.h"
#include "engine/schema/object_schema.h"

namespace engine {

namespace {

using nlohmann::json;

// "robot.json: /clips/1/length: expected a number"; a missing value is told what it should be.
const ReportStyle& AnimatorStyle() {
  // A function-local static is built on the first call and lives until the program ends, so later
  // calls return the same object by reference.
  static const ReportStyle style = [] {
    ReportStyle s;
    s.afterFile = ": ";
    s.missingBefore = "expected ";
    s.unknownField = [](const UnknownField&) { return std::string("expected no such key"); };
    // Text that does not parse has no JSON path to point at, so the fault is reported against the
    // file as a whole, with the parser's own message attached.
    s.invalidJson = [](DataReader& reader, const std::string&, const json::exception& e) {
      reader.FileError(std::string("not valid JSON: ") + e.what());
    };
    return s;
  }();
  return style;
}

// The expectation has two wordings: a value that is present but empty is told "a non-empty text",
// while an absent key is told the shorter "a text".
ValueSpec<std::string> Name() {
  return AbsentAs(TextWhere("a non-empty text", "text", [](std::string_view t) { return !t.empty(); }), "a text");
}

// Accepts the empty text as well, for the optional keys where empty has a meaning of its own: no
// speed parameter, or the first state as the default.
ValueSpec<std::string> AnyText() {
  return TextWhere("a text", "text", [](std::string_view) { return true; });
}

// The predicate accepts every number, so no range is enforced at this stage; a clip length of -1
// gets past it and is left to the later steps.
ValueSpec<float> Number() {
  return NumberWhere<float>("a number", "number", [](double) { return true; });
}

// A name of the table; what is not a name at all is told so first.
template <class E>
ValueSpec<E> Choice(std::string expected, std::initializer_list<std::pair<std::string_view, E>> choices) {
  ValueSpec<E> spec = ChoiceOf<E>(std::move(expected), "name", choices);
  // The original reader is copied into the lambda before spec.read is replaced; reaching it
  // through spec instead would make the new reader call itself. The && stops at the first failure,
  // so a value such as 3 gets only the complaint about not being a name, not a second one about
  // the choices. The text read here is thrown away, as the choice reader reads the value again
  // into out.
  spec.read = [name = Name().read, choice = spec.read](DataReader& reader, const json& j, const std::string& path,
                                                       E& out) {
    std::string text;
    return name(reader, j, path, text) && choice(reader, j, path, out);
  };
  return AbsentAs(std::move(spec), "a text");
}

template <class V>
ValueSpec<std::vector<V>> Array(ValueSpec<V> element) {
  return ArrayOf(std::move(element), "an array", "array");
}

// An event is read without sight of the clip around it, so a time beyond the clip's length cannot
// be noticed here.
const ObjectSchema<AnimationEvent>& EventSchema() {
  static const ObjectSchema<AnimationEvent> schema = [] {
    ObjectSchema<AnimationEvent> s("AnimationEvent", "A moment of a clip.");
    s.Expected("an object");
    s.Field("time", &AnimationEvent::time, Number(), "seconds from the clip's start");
    s.Field("name", &AnimationEvent::name, Name(), "what listeners match on");
    return s;
  }();
  return schema;
}

const ObjectSchema<AnimationClip>& ClipSchema() {
  static const ObjectSchema<AnimationClip> schema = [] {
    ObjectSchema<AnimationClip> s("AnimationClip", "A clip's timeline.");
    s.Expected("an object");
    s.Field("name", &AnimationClip::name, Name(), "the clip's name");
    s.Field("length", &AnimationClip::length, Number(), "seconds");
    s.Optional("loop", &AnimationClip::loop, Flag(), false, "plays again from its start");
    // Building this schema calls EventSchema(), whose static is then built first. The nesting must
    // stay free of cycles: a schema that led back to itself would re-enter the initialization of
    // its own static, which is undefined behaviour.
    s.Optional("events", &AnimationClip::events, Array(EventSchema().Spec()), {}, "timed events");
    return s;
  }();
  return schema;
}

const ObjectSchema<AnimatorParameterDesc>& ParameterSchema() {
  static const ObjectSchema<AnimatorParameterDesc> schema = [] {
    using Type = AnimatorParameterType;
    ObjectSchema<AnimatorParameterDesc> s("AnimatorParameter", "A named value the transitions test.");
    s.Expected("an object");
    s.Field("name", &AnimatorParameterDesc::name, Name(), "the parameter's name");
    s.Field(
        "type", &AnimatorParameterDesc::type,
        Choice<Type>("one of float, int, bool, trigger",
                     {{"float", Type::Float}, {"int", Type::Int}, {"bool", Type::Bool}, {"trigger", Type::Trigger}}),
        "float, int, bool or trigger");
    // The kind of value allowed for "default" depends on "type", which a plain field cannot
    // express, so a custom rule picks the reader and the target member. For example, type "int"
    // with default 3 fills defaultInt and does not touch defaultFloat or defaultBool.
    s.Custom(FieldDoc{"default", "number or true / false", "the starting value (not for a trigger)", nullptr, true},
             [](RuleScope& scope, const json* value, AnimatorParameterDesc& p) {
               // Without a usable type, p.type would still be its initial Float, and a misspelt
               // "bool" with default true would draw a misleading complaint about a number. The
               // rule therefore leaves "default" unjudged.
               if (!scope.Read("type")) return true;
               switch (p.type) {
                 case Type::Float:
                   scope.ReadField("default", Number(), p.defaultFloat, false);
                   break;
                 case Type::Int:
                   scope.ReadField("default",
                                   IntegerWhere<int>("an integer", "integer", [](long long) { return true; }),
                                   p.defaultInt, false);
                   break;
                 case Type::Bool:
                   scope.ReadField("default", Flag(), p.defaultBool, false);
                   break;
                 case Type::Trigger:
                   // The mere presence of the key is the fault, so even false is refused for a
                   // trigger.
                   if (value != nullptr)
                     scope.ErrorAt("default", "expected no default for a trigger (triggers start cleared)");
                   break;
               }
               return true;
             });
    return s;
  }();
  return schema;
}

const ObjectSchema<AnimatorStateDesc>& StateSchema() {
  static const ObjectSchema<AnimatorStateDesc> schema = [] {
    ObjectSchema<AnimatorStateDesc> s("AnimatorState", "A state: a clip played at a speed.");
    s.Expected("an object");
    s.Field("name", &AnimatorStateDesc::name, Name(), "the state's name");
    // Only the form of the name is checked; a state object cannot see the list of clips, so
    // whether such a clip exists is not decided here.
    s.Field("clip", &AnimatorStateDesc::clip, Name(), "the clip it plays");
    s.Optional("speed", &AnimatorStateDesc::speed, Number(), 1.f, "multiplies the animator's speed");
    s.Optional("speedParameter", &AnimatorStateDesc::speedParameter, AnyText(), std::string(),
               "a float parameter that multiplies it further");
    return s;
  }();
  return schema;
}

const ObjectSchema<AnimatorConditionDesc>& ConditionSchema() {
  static const ObjectSchema<AnimatorConditionDesc> schema = [] {
    using Mode = AnimatorConditionMode;
    ObjectSchema<AnimatorConditionDesc> s("AnimatorCondition", "A test of a parameter.");
    s.Expected("an object");
    s.Field("parameter", &AnimatorConditionDesc::parameter, Name(), "the parameter tested");
    // The mode is not matched against the parameter's type, since a condition holds only the
    // parameter's name; "greater" on a bool passes this schema.
    s.Field("mode", &AnimatorConditionDesc::mode,
            Choice<Mode>("one of if, ifNot, greater, less, equals, notEqual", {{"if", Mode::If},
                                                                               {"ifNot", Mode::IfNot},
                                                                               {"greater", Mode::Greater},
                                                                               {"less", Mode::Less},
                                                                               {"equals", Mode::Equals},
                                                                               {"notEqual", Mode::NotEqual}}),
            "the comparison");
    s.Optional("threshold", &AnimatorConditionDesc::threshold, Number(), 0.f, "compared with");
    return s;
  }();
  return schema;
}

const ObjectSchema<AnimatorTransitionDesc>& TransitionSchema() {
  static const ObjectSchema<AnimatorTransitionDesc> schema = [] {
    using T = AnimatorTransitionDesc;
    ObjectSchema<T> s("AnimatorTransition", "A way from one state to another.");
    s.Expected("an object");
    // Declares the key without reading it, so that it is not reported as unknown; the check below
    // reads it, because whether it is required depends on "anyState".
    s.Known(FieldDoc{"from", "text", "the state it leaves (not with anyState)"});
    s.Optional("anyState", &T::fromAnyState, Flag(), false, "leaves any state");
    // Relies on t.fromAnyState, so "anyState" has to be read before this check runs; keep it after
    // that field.
    s.Check([](RuleScope& scope, T& t) {
      if (!t.fromAnyState) {
        scope.ReadField("from", Name(), t.from, true);
      } else if (scope.Value("from") != nullptr) {
        // Giving both keys is contradictory, so { "anyState": true, "from": "Idle" } is refused
        // rather than "Idle" being silently ignored.
        scope.ErrorAt("from", "expected no source state in a transition from any state");
      }
    });
    s.Field("to", &T::to, Name(), "the state it leads to");
    s.Optional("conditions", &T::conditions, Array(ConditionSchema().Spec()), {}, "all must hold");
    s.Optional("exitTime", &T::exitTime, Number(), 1.f, "normalized time of the state it leaves");
    // Presence of the key, not its value, turns the exit time on. Leaving it out and writing 1.0
    // both give exitTime 1, but only the second makes the transition wait for the end of the clip.
    s.Check([](RuleScope& scope, T& t) { t.hasExitTime = scope.Value("exitTime") != nullptr; });
    s.Optional("canTransitionToSelf", &T::canTransitionToSelf, Flag(), false, "may restart the state it leads to");
    return s;
  }();
  return schema;
}

// The root schema, which pulls in all the others. References between its parts, such as a
// transition's "to" or the default state, are still plain names after reading; Create receives
// them in that form.
const ObjectSchema<AnimatorControllerDesc>& ControllerSchema() {
  static const ObjectSchema<AnimatorControllerDesc> schema = [] {
    using D = AnimatorControllerDesc;
    ObjectSchema<D> s("AnimatorController", "An animator's state machine.");
    s.Expected("an object");
    s.Field("name", &D::name, Name(), "the controller's name");
    s.Field("clips", &D::clips, Array(ClipSchema().Spec()), "its clips");
    s.Optional("parameters", &D::parameters, Array(ParameterSchema().Spec()), {}, "named values");
    s.Field("states", &D::states, Array(StateSchema().Spec()), "its states");
    s.Optional("defaultState", &D::defaultState, AnyText(), std::string(), "the first state when left out");
    s.Optional("transitions", &D::transitions, Array(TransitionSchema().Spec()), {}, "the ways between states");
    return s;
  }();
  return schema;
}

}  // namespace

// Works in two stages: the schema checks the shape of the JSON and fills a description, then
// Create checks that description as a state machine. Null comes back if either stage fails, and
// faults of the second stage appear only once the first has none.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& j, std::string_view source) {
  DataReader reader(std::string(source), AnimatorStyle());
  AnimatorControllerDesc desc;
  ControllerSchema().Read(reader, j, reader.Root(), desc);
  // The reader collects its messages instead of stopping at the first, so one load can show
  // several faults. They are logged before the error count is tested, and a description that may
  // be only partly filled never reaches Create.
  for (const std::string& line : reader.Lines()) Log::Error("anim", line);
  if (reader.ErrorCount() != 0) return nullptr;
  auto controller = Create(std::move(desc));
  // Create is not given the source, so this line ties the faults it logged to the file they came
  // from.
  if (!controller) Log::Error("anim", std::string(source) + ": the animator controller was refused");
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& path) {
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    Log::Error("anim", "Cannot open animator controller file: " + path.string());
    return nullptr;
  }
  // This reader serves only the parsing step; FromJson makes its own for the schema. Both get the
  // same path text, so messages from either stage name the file alike.
  DataReader reader(path.string(), AnimatorStyle());
  const std::optional<json> j = ParseDataDocument(*text, reader);
  if (!j) {
    for (const std::string& line : reader.Lines()) Log::Error("anim", line);
    return nullptr;
  }
  return FromJson(*j, path.string());
}

}  // namespace engine
