#pragma once
// The state machine an Animator runs, as immutable shared data: clips, named parameters, states
// that each play one clip at a speed, and transitions on parameter conditions with an optional
// exit time. Authored as an AnimatorControllerDesc (in code or JSON) and checked once by Create:
// a controller with any fault is refused whole, with every fault logged, so an animator never runs
// half of one.
//
// Transitions are checked in order, those from any state first, then those of the current state;
// the first whose conditions all hold (and whose exit time has been reached) is taken. Taking it
// resets the triggers its conditions test. A trigger that no transition takes stays set until one
// does or ResetTrigger clears it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class AnimatorParameterType : std::uint8_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

// If/IfNot test a bool (If also a trigger); Greater/Less a float or int; Equals/NotEqual an int.
enum class AnimatorConditionMode : std::uint8_t { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

const char* AnimatorParameterTypeName(AnimatorParameterType type);

// Stable 32-bit hash of a parameter or state name (FNV-1a), for code that looks names up once.
int AnimatorStringToHash(std::string_view name);

struct AnimatorParameterDesc {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorStateDesc {
  std::string name;
  std::string clip;            // name of one of the controller's clips
  float speed = 1;             // multiplies the animator's speed
  std::string speedParameter;  // optional float parameter that multiplies it further
};

struct AnimatorConditionDesc {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransitionDesc {
  std::string from;  // ignored when fromAnyState
  bool fromAnyState = false;
  std::string to;
  std::vector<AnimatorConditionDesc> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the current state, 1 = the end of its clip
  // From any state only: whether the transition may restart the state it leads to.
  bool canTransitionToSelf = false;
};

struct AnimatorControllerDesc {
  std::string name;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorParameterDesc> parameters;
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorTransitionDesc> transitions;
  std::string defaultState;  // empty: the first state
};

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    int hash;
    AnimatorParameterType type;
    float defaultFloat;
    int defaultInt;
    bool defaultBool;
  };
  struct State {
    std::string name;
    int hash;
    int clip;            // index into AnimationClips()
    float speed;
    int speedParameter;  // index into Parameters(), or -1
    std::vector<int> transitions;  // indices into Transitions(), in authored order
  };
  struct Condition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    bool canTransitionToSelf;
  };

  // Null, with each fault logged, when the description is not a sound controller.
  static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDesc desc);
  // The JSON form (see animator_controller_json.cpp); `source` names the file in errors.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, std::string_view source);
  static std::shared_ptr<const AnimatorController> LoadFile(const std::filesystem::path& path);

  const std::string& Name() const { return name_; }
  // In authored order: the order in which "the first clip that ..." searches run.
  const std::vector<AnimationClip>& AnimationClips() const { return clips_; }
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  const std::vector<State>& States() const { return states_; }
  const std::vector<Transition>& Transitions() const { return transitions_; }
  const std::vector<int>& AnyStateTransitions() const { return anyStateTransitions_; }
  int DefaultState() const { return defaultState_; }

  // -1 when absent.
  int FindParameter(std::string_view name) const;
  int FindParameter(int hash) const;
  int FindState(std::string_view name) const;
  int FindState(int hash) const;

  // The first clip whose lower-case name contains "atk" or "attack"; null when there is none.
  const AnimationClip* FindAttackClip() const;

 private:
  AnimatorController() = default;

  std::string name_;
  std::vector<AnimationClip> clips_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<int> anyStateTransitions_;
  int defaultState_ = 0;
  std::unordered_map<int, int> parameterByHash_;
  std::unordered_map<int, int> stateByHash_;
};

// The first clip of the list whose lower-case name contains "atk" or "attack"; null when none.
const AnimationClip* FindAttackClip(const std::vector<AnimationClip>& clips);

}  // namespace engine
