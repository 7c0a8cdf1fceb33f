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
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/log.h"

namespace engine {

namespace {

using nlohmann::json;

// Typed access to JSON values that logs a fault and carries on with a fallback instead of
// throwing. The failed flag is only ever set, never cleared, so one Reader serves one document and
// its caller must ask Failed() before using what was read.
class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}

  bool Failed() const { return failed_; }

  // The text continues "expected", so callers pass a noun phrase. Paths grow by "/" and a key or
  // index, as in "/clips/0/events/2/time"; the root is the empty path and is shown as "/".
  void Fault(const std::string& path, const std::string& expected) {
    Log::Error("anim", source_ + ": " + (path.empty() ? std::string("/") : path) + ": expected " + expected);
    failed_ = true;
  }

  // An object whose keys are all among `known`.
  bool Object(const json& j, const std::string& path, std::initializer_list<std::string_view> known) {
    // Only a wrong kind of value returns false, since then there are no members to read.
    if (!j.is_object()) {
      Fault(path, "an object");
      return false;
    }
    // An unknown key marks the document as failed but still lets the caller read the known ones,
    // so further faults show up in the same run.
    for (const auto& [key, value] : j.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) Fault(path + "/" + key, "no such key");
    }
    return true;
  }

  // Null means either absent or of the wrong kind; Failed() tells the two apart when the array is
  // optional. The pointer refers into j, so the document must outlive its use.
  const json* Array(const json& j, const char* key, const std::string& path, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Fault(path + "/" + key, "an array");
      return nullptr;
    }
    if (!it->is_array()) {
      Fault(path + "/" + key, "an array");
      return nullptr;
    }
    return &*it;
  }

  std::string String(const json& j, const char* key, const std::string& path, bool required,
                     std::string fallback = {}) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Fault(path + "/" + key, "a text");
      return fallback;
    }
    // Emptiness is a fault only for required texts. An optional text may be present and empty,
    // which callers then treat like a missing one.
    if (!it->is_string() || (required && it->get_ref<const std::string&>().empty())) {
      Fault(path + "/" + key, required ? "a non-empty text" : "a text");
      return fallback;
    }
    return it->get<std::string>();
  }

  // Integers are accepted as well as fractions, so "length": 1 reads as 1.0. Ranges are not
  // checked here; Create tests those that matter to the controller.
  float Number(const json& j, const char* key, const std::string& path, bool required, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Fault(path + "/" + key, "a number");
      return fallback;
    }
    if (!it->is_number()) {
      Fault(path + "/" + key, "a number");
      return fallback;
    }
    return it->get<float>();
  }

  int Integer(const json& j, const char* key, const std::string& path, int fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // The test is on the JSON kind, not the value: 3 is accepted, while 3.0 is a floating-point
    // number and a fault.
    if (!it->is_number_integer()) {
      Fault(path + "/" + key, "an integer");
      return fallback;
    }
    return it->get<int>();
  }

  bool Bool(const json& j, const char* key, const std::string& path, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) {
      Fault(path + "/" + key, "true or false");
      return fallback;
    }
    return it->get<bool>();
  }

  // Maps a required text to an enum value by exact, case-sensitive comparison, so "ifnot" does not
  // match "ifNot". An empty optional always goes with a recorded fault, which lets callers simply
  // keep their default.
  template <class E>
  std::optional<E> Enum(const json& j, const char* key, const std::string& path,
                        std::initializer_list<std::pair<std::string_view, E>> names, const char* expected) {
    const std::string text = String(j, key, path, true);
    // String has already reported a missing, empty or non-text value, so a second fault here would
    // only repeat it.
    if (text.empty()) return std::nullopt;
    for (const auto& [name, value] : names) {
      if (name == text) return value;
    }
    Fault(path + "/" + key, expected);
    return std::nullopt;
  }

 private:
  std::string source_;
  bool failed_ = false;
};

// Returns whatever could be read, even after a fault; the caller keeps the entry and the final
// Failed() check discards the whole description.
AnimationClip ReadClip(Reader& r, const json& j, const std::string& path) {
  AnimationClip clip;
  if (!r.Object(j, path, {"name", "length", "loop", "events"})) return clip;
  clip.name = r.String(j, "name", path, true);
  clip.length = r.Number(j, "length", path, true, 0);
  clip.loop = r.Bool(j, "loop", path, false);
  if (const json* events = r.Array(j, "events", path, false)) {
    for (std::size_t i = 0; i < events->size(); ++i) {
      const json& e = (*events)[i];
      const std::string p = path + "/events/" + std::to_string(i);
      // An event that is not an object is skipped, but the loop goes on so that later events are
      // checked too. The index in the path is the position in the file, not in clip.events.
      if (!r.Object(e, p, {"time", "name"})) continue;
      clip.events.push_back({r.Number(e, "time", p, true, 0), r.String(e, "name", p, true)});
    }
  }
  return clip;
}

// The type has to be read first, because it decides which kind of "default" is valid and which of
// the three default fields receives it.
AnimatorParameterDesc ReadParameter(Reader& r, const json& j, const std::string& path) {
  AnimatorParameterDesc p;
  if (!r.Object(j, path, {"name", "type", "default"})) return p;
  p.name = r.String(j, "name", path, true);
  const auto type = r.Enum<AnimatorParameterType>(j, "type", path,
                                                  {{"float", AnimatorParameterType::Float},
                                                   {"int", AnimatorParameterType::Int},
                                                   {"bool", AnimatorParameterType::Bool},
                                                   {"trigger", AnimatorParameterType::Trigger}},
                                                  "one of float, int, bool, trigger");
  // Without a known type there is no way to judge "default", so it is left unread rather than
  // reported against a guessed type.
  if (!type) return p;
  p.type = *type;
  switch (p.type) {
    case AnimatorParameterType::Float: p.defaultFloat = r.Number(j, "default", path, false, 0); break;
    case AnimatorParameterType::Int: p.defaultInt = r.Integer(j, "default", path, 0); break;
    case AnimatorParameterType::Bool: p.defaultBool = r.Bool(j, "default", path, false); break;
    case AnimatorParameterType::Trigger:
      // Presence alone is the fault, whatever the value. The message reads "expected no default
      // for a trigger".
      if (j.contains("default")) r.Fault(path + "/default", "no default for a trigger (triggers start cleared)");
      break;
  }
  return p;
}

// The clip and speed parameter stay plain names here; Create resolves them and reports those that
// do not exist.
AnimatorStateDesc ReadState(Reader& r, const json& j, const std::string& path) {
  AnimatorStateDesc s;
  if (!r.Object(j, path, {"name", "clip", "speed", "speedParameter"})) return s;
  s.name = r.String(j, "name", path, true);
  s.clip = r.String(j, "clip", path, true);
  s.speed = r.Number(j, "speed", path, false, 1);
  s.speedParameter = r.String(j, "speedParameter", path, false);
  return s;
}

// "from" and "anyState": true exclude each other: without the flag a source state is required,
// with it a source state is a fault. An explicit "anyState": false is the same as leaving it out.
AnimatorTransitionDesc ReadTransition(Reader& r, const json& j, const std::string& path) {
  AnimatorTransitionDesc t;
  if (!r.Object(j, path, {"from", "anyState", "to", "conditions", "exitTime", "canTransitionToSelf"})) return t;
  t.fromAnyState = r.Bool(j, "anyState", path, false);
  if (t.fromAnyState) {
    if (j.contains("from")) r.Fault(path + "/from", "no source state in a transition from any state");
  } else {
    t.from = r.String(j, "from", path, true);
  }
  t.to = r.String(j, "to", path, true);
  // The key's presence switches the exit time on, so "exitTime": 0 is a real exit time and not the
  // same as omitting it. The 1 used as fallback below has no effect when the key is absent.
  t.hasExitTime = j.contains("exitTime");
  t.exitTime = r.Number(j, "exitTime", path, false, 1);
  t.canTransitionToSelf = r.Bool(j, "canTransitionToSelf", path, false);
  if (const json* conditions = r.Array(j, "conditions", path, false)) {
    for (std::size_t i = 0; i < conditions->size(); ++i) {
      const json& c = (*conditions)[i];
      const std::string p = path + "/conditions/" + std::to_string(i);
      if (!r.Object(c, p, {"parameter", "mode", "threshold"})) continue;
      AnimatorConditionDesc cond;
      cond.parameter = r.String(c, "parameter", p, true);
      const auto mode = r.Enum<AnimatorConditionMode>(c, "mode", p,
                                                      {{"if", AnimatorConditionMode::If},
                                                       {"ifNot", AnimatorConditionMode::IfNot},
                                                       {"greater", AnimatorConditionMode::Greater},
                                                       {"less", AnimatorConditionMode::Less},
                                                       {"equals", AnimatorConditionMode::Equals},
                                                       {"notEqual", AnimatorConditionMode::NotEqual}},
                                                      "one of if, ifNot, greater, less, equals, notEqual");
      // After a bad mode cond keeps If, which goes no further because the fault stops FromJson
      // before Create.
      if (mode) cond.mode = *mode;
      // The threshold is optional for every mode: If and IfNot have no use for it, and "greater"
      // without one compares with 0.
      cond.threshold = r.Number(c, "threshold", p, false, 0);
      t.conditions.push_back(std::move(cond));
    }
  }
  return t;
}

}  // namespace

// Works in two stages: the Reader checks the shape of the JSON, then Create checks its meaning,
// such as names that must exist and values in range. Null is returned, with the reasons logged,
// when either stage finds a fault.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& j, std::string_view source) {
  Reader r(source);
  if (!r.Object(j, "", {"name", "clips", "parameters", "states", "defaultState", "transitions"})) return nullptr;
  AnimatorControllerDesc desc;
  desc.name = r.String(j, "name", "", true);
  if (const json* clips = r.Array(j, "clips", "", true)) {
    for (std::size_t i = 0; i < clips->size(); ++i) {
      desc.clips.push_back(ReadClip(r, (*clips)[i], "/clips/" + std::to_string(i)));
    }
  }
  if (const json* parameters = r.Array(j, "parameters", "", false)) {
    for (std::size_t i = 0; i < parameters->size(); ++i) {
      desc.parameters.push_back(ReadParameter(r, (*parameters)[i], "/parameters/" + std::to_string(i)));
    }
  }
  // "clips" and "states" must be present, but an empty array passes this stage; Create is what
  // refuses a controller without states.
  if (const json* states = r.Array(j, "states", "", true)) {
    for (std::size_t i = 0; i < states->size(); ++i) {
      desc.states.push_back(ReadState(r, (*states)[i], "/states/" + std::to_string(i)));
    }
  }
  desc.defaultState = r.String(j, "defaultState", "", false);
  if (const json* transitions = r.Array(j, "transitions", "", false)) {
    for (std::size_t i = 0; i < transitions->size(); ++i) {
      desc.transitions.push_back(ReadTransition(r, (*transitions)[i], "/transitions/" + std::to_string(i)));
    }
  }
  // Must come before Create: the description may hold fallback values and half-read entries, which
  // would cause misleading follow-up faults.
  if (r.Failed()) return nullptr;
  auto controller = Create(std::move(desc));
  // Create names only the controller in its messages, so this line ties them to the source.
  if (!controller) Log::Error("anim", std::string(source) + ": the animator controller was refused");
  return controller;
}

// An unopened file and malformed JSON each log the path and give null, so callers handle a single
// failure result.
std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("anim", "Cannot open animator controller file: " + path.string());
    return nullptr;
  }
  json j;
  // json::parse throws on malformed text, including an empty file; the exception is turned into a
  // log entry and does not reach the caller.
  try {
    j = json::parse(in);
  } catch (const json::exception& e) {
    Log::Error("anim", path.string() + ": not valid JSON: " + e.what());
    return nullptr;
  }
  // Valid JSON of the wrong kind, such as a top-level array, gets this far and is refused by the
  // root object check.
  return FromJson(j, path.string());
}

}  // namespace engine
