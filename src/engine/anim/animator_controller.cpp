/*
 * Turns an authored description into a state machine whose names have become indices, and answers
 * lookups by name or hash on the result. Create works through clips, parameters, states and
 * transitions in that order, because states search the clips and parameters, and transitions
 * search the states and parameters. Faults go to a local collector instead of stopping the work,
 * so one call can report many problems, and only its end decides between the controller and null.
 * The hash maps behind the lookups are filled during the same pass and already serve its later
 * steps.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "engine/log.h"

namespace engine {

namespace {

constexpr std::string_view LOG_CATEGORY = "anim";

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which bytes above 127 become where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A float takes only Greater and Less, so Equals on a float is a fault while the same test on an
// int passes. A type value outside the enum fits no mode.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  using M = AnimatorConditionMode;
  switch (type) {
    case AnimatorParameterType::Bool: return mode == M::If || mode == M::IfNot;
    case AnimatorParameterType::Trigger: return mode == M::If;
    case AnimatorParameterType::Float: return mode == M::Greater || mode == M::Less;
    case AnimatorParameterType::Int:
      return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
  }
  return false;
}

// Collects the faults of one description; all of them are logged before the controller is refused.
class Faults {
 public:
  explicit Faults(const std::string& controller) : prefix_("Animator controller \"" + controller + "\": ") {}
  void Add(const std::string& text) {
    Log::Error(LOG_CATEGORY, prefix_ + text);
    ++count_;
  }
  bool Any() const { return count_ > 0; }

 private:
  std::string prefix_;
  int count_ = 0;
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

// The bytes go in as unsigned char so that values above 127 do not sign-extend and alter the upper
// bits. Unsigned multiplication wraps modulo 2^32 by definition. The result may be negative, so
// its sign says nothing about whether a name exists.
int AnimatorStringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(AnimatorControllerDesc desc) {
  Faults faults(desc.name);
  // The constructor is private, so std::make_shared could not call it; this member function can.
  std::shared_ptr<AnimatorController> c(new AnimatorController());
  c->name_ = desc.name;

  // Clips.
  std::unordered_map<std::string, int> clipIndex;
  for (auto& clip : desc.clips) {
    const std::string what = "clip " + Quoted(clip.name);
    if (clip.name.empty()) faults.Add("a clip has no name");
    // emplace leaves an existing entry alone, so after a duplicate the name still leads to the
    // first clip and checking can go on.
    if (!clipIndex.emplace(clip.name, static_cast<int>(c->clips_.size())).second) {
      faults.Add(what + " is defined twice");
    }
    if (!std::isfinite(clip.length) || clip.length < 0) faults.Add(what + " has a length that is not a number >= 0");
    for (const auto& e : clip.events) {
      if (e.name.empty()) faults.Add(what + " has an event without a name");
      // Both ends are allowed: in a clip of length 1.0 an event at 1.0 passes and one at 1.2 is a
      // fault.
      if (!std::isfinite(e.time) || e.time < 0 || e.time > clip.length) {
        faults.Add(what + " has event " + Quoted(e.name) + " outside the clip (time must be within 0 and its length)");
      }
    }
    // The stable sort keeps events with equal times in their authored order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    c->clips_.push_back(std::move(clip));
  }

  // Parameters.
  for (const auto& p : desc.parameters) {
    const int hash = AnimatorStringToHash(p.name);
    if (p.name.empty()) faults.Add("a parameter has no name");
    // The index is taken before the push below, so it is the slot this parameter will occupy. A
    // failed emplace returns the earlier entry, and comparing names there separates a repeated
    // name from two names that share a hash.
    const auto [it, fresh] = c->parameterByHash_.emplace(hash, static_cast<int>(c->parameters_.size()));
    if (!fresh) {
      faults.Add(c->parameters_[it->second].name == p.name
                     ? "parameter " + Quoted(p.name) + " is defined twice"
                     : "parameters " + Quoted(p.name) + " and " + Quoted(c->parameters_[it->second].name) +
                           " have the same hash; rename one");
    }
    if (p.type == AnimatorParameterType::Float && !std::isfinite(p.defaultFloat)) {
      faults.Add("parameter " + Quoted(p.name) + " has a default that is not a number");
    }
    c->parameters_.push_back({p.name, hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  }

  // States.
  if (desc.states.empty()) faults.Add("it has no state");
  for (const auto& s : desc.states) {
    const std::string what = "state " + Quoted(s.name);
    const int hash = AnimatorStringToHash(s.name);
    if (s.name.empty()) faults.Add("a state has no name");
    const auto [it, fresh] = c->stateByHash_.emplace(hash, static_cast<int>(c->states_.size()));
    if (!fresh) {
      faults.Add(c->states_[it->second].name == s.name
                     ? what + " is defined twice"
                     : "states " + Quoted(s.name) + " and " + Quoted(c->states_[it->second].name) +
                           " have the same hash; rename one");
    }
    int clip = -1;
    if (auto ci = clipIndex.find(s.clip); ci != clipIndex.end()) {
      clip = ci->second;
    } else {
      faults.Add(what + " plays unknown clip " + Quoted(s.clip));
    }
    if (!std::isfinite(s.speed) || s.speed < 0) faults.Add(what + " has a speed that is not a number >= 0");
    int speedParameter = -1;
    if (!s.speedParameter.empty()) {
      // Relies on the parameters having been read already. The index is stored so that the speed
      // can be found without another name search; -1 means no parameter multiplies it.
      speedParameter = c->FindParameter(s.speedParameter);
      if (speedParameter < 0 || c->parameters_[speedParameter].type != AnimatorParameterType::Float) {
        faults.Add(what + " takes its speed from " + Quoted(s.speedParameter) + ", which is not a float parameter");
        speedParameter = -1;
      }
    }
    c->states_.push_back({s.name, hash, clip, s.speed, speedParameter, {}});
  }
  // An empty name leaves defaultState_ at its initial 0, the first state.
  if (!desc.defaultState.empty()) {
    c->defaultState_ = c->FindState(desc.defaultState);
    if (c->defaultState_ < 0) faults.Add("default state " + Quoted(desc.defaultState) + " does not exist");
  }

  // Transitions.
  for (std::size_t i = 0; i < desc.transitions.size(); ++i) {
    const auto& t = desc.transitions[i];
    const std::string what =
        "transition " + std::to_string(i) + " (" + (t.fromAnyState ? std::string("any state") : Quoted(t.from)) +
        " -> " + Quoted(t.to) + ")";
    // from starts at -1, which stands for any state. A named source replaces it below, and an
    // unknown one also yields -1 but records a fault.
    Transition out{-1, c->FindState(t.to), {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf};
    if (!t.fromAnyState) {
      out.from = c->FindState(t.from);
      if (out.from < 0) faults.Add(what + " leaves an unknown state");
    }
    if (out.to < 0) faults.Add(what + " leads to an unknown state");
    if (t.hasExitTime && (!std::isfinite(t.exitTime) || t.exitTime < 0)) {
      faults.Add(what + " has an exit time that is not a number >= 0");
    }
    // An empty condition list has nothing that could fail, so without an exit time nothing would
    // hold the transition back.
    if (t.conditions.empty() && !t.hasExitTime) {
      faults.Add(what + " has neither a condition nor an exit time, so it would be taken every frame");
    }
    for (const auto& cond : t.conditions) {
      const int p = c->FindParameter(cond.parameter);
      if (p < 0) {
        faults.Add(what + " tests unknown parameter " + Quoted(cond.parameter));
        continue;
      }
      if (!ModeFits(cond.mode, c->parameters_[p].type)) {
        faults.Add(what + " tests " + AnimatorParameterTypeName(c->parameters_[p].type) + " parameter " +
                   Quoted(cond.parameter) + " with a comparison that does not fit its type");
      }
      if (!std::isfinite(cond.threshold)) faults.Add(what + " compares with a threshold that is not a number");
      out.conditions.push_back({p, cond.mode, cond.threshold});
    }
    // The lists store positions in transitions_, so they keep authored order. With 0: Idle to
    // Move, 1: any state to Die, 2: Idle to Attack, the Idle state gets {0, 2} and the any-state
    // list gets {1}.
    const int index = static_cast<int>(c->transitions_.size());
    if (out.from < 0 && t.fromAnyState) {
      c->anyStateTransitions_.push_back(index);
    } else if (out.from >= 0) {
      c->states_[out.from].transitions.push_back(index);
    }
    c->transitions_.push_back(std::move(out));
  }

  // Indices of -1 for clips and states can exist up to here, but each one came with a fault, so no
  // returned controller holds them.
  if (faults.Any()) return nullptr;
  return c;
}

// The name is compared after the hash lookup, so an unknown name that happens to share a hash with
// a known one still gives -1.
int AnimatorController::FindParameter(std::string_view name) const {
  const int i = FindParameter(AnimatorStringToHash(name));
  return i >= 0 && parameters_[i].name == name ? i : -1;
}

int AnimatorController::FindParameter(int hash) const {
  auto it = parameterByHash_.find(hash);
  return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
  const int i = FindState(AnimatorStringToHash(name));
  return i >= 0 && states_[i].name == name ? i : -1;
}

int AnimatorController::FindState(int hash) const {
  auto it = stateByHash_.find(hash);
  return it == stateByHash_.end() ? -1 : it->second;
}

const AnimationClip* AnimatorController::FindAttackClip() const { return engine::FindAttackClip(clips_); }

// The pointer refers into the given vector and lasts only as long as that element does. List order
// decides between several matches: for "Idle", "Zombie_ATK", "attack2" the second clip is
// returned.
const AnimationClip* FindAttackClip(const std::vector<AnimationClip>& clips) {
  for (const auto& clip : clips) {
    const std::string lower = Lower(clip.name);
    if (lower.find("atk") != std::string::npos || lower.find("attack") != std::string::npos) return &clip;
  }
  return nullptr;
}

}  // namespace engine
