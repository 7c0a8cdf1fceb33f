#pragma once
// Runs an AnimatorController on a GameObject: named float, int, bool and trigger parameters, the
// current state and its time, and the clip events that fire as that time passes them.
//
// Stepping: the engine advances every enabled Animator once per frame, after all Update calls and
// Update hooks (an Update-phase hook of order ANIMATOR_HOOK_ORDER), by the scaled frame time (the
// unscaled one in AnimatorUpdateMode::UnscaledTime) times Speed(). A step first takes at most one
// transition, then advances the state's time and fires the events passed, so a trigger set in
// Update is seen in the same frame.
//
// Events: each event of the playing clip fires exactly once per play of it, in time order, however
// many of them a long step crosses; every wrap of a looping clip is a new play. Entering a state
// (a transition, Play, Rebind) starts a new play at the entry time: events before it do not fire.
// An event goes to the listeners added for its name and to every enabled component on this object
// that implements AnimationEventReceiver. A handler that changes the state, disables or destroys
// the animator ends the rest of that step's events.
//
// Disabling: with KeepStateOnDisable() off (the default) enabling the animator again starts from
// the default state with the parameters at their defaults, as a freshly spawned object expects.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/component.h"

namespace engine {

// Implemented by components that want the events of their object's animator.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

struct AnimatorStateInfo {
  std::string_view name;
  int nameHash = 0;
  float normalizedTime = 0;  // whole part: completed loops; > 1 once a non-looping clip has ended
  float length = 0;          // seconds of the state's clip
  float speed = 1;           // the state's own speed
  bool loop = false;
  bool IsName(std::string_view n) const { return n == name; }
};

struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 1;
};

enum class AnimatorUpdateMode : std::uint8_t { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
 public:
  static constexpr int ANIMATOR_HOOK_ORDER = 100;

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Rebinds: default state, parameters at their defaults.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* RuntimeAnimatorController() const { return controller_.get(); }
  // The controller's clips in authored order (empty without a controller).
  const std::vector<AnimationClip>& AnimationClips() const;
  // The first clip whose lower-case name contains "atk" or "attack"; null when none.
  const AnimationClip* FindAttackClip() const;

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // A missing parameter or one of another type logs a warning; setters then do nothing and
  // getters return false / 0.
  bool HasParameter(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
  bool GetBool(int hash) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int hash) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int hash) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);

  float Speed() const { return speed_; }
  // Negative or non-finite speeds are refused with a warning (time never runs backwards).
  void SetSpeed(float speed);
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool KeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // Enters the state at once (restarting it when it is the current one). Unknown: an error, no change.
  void Play(std::string_view stateName, float normalizedTime = 0);
  void Play(int stateHash, float normalizedTime = 0);
  // Default state, parameters at their defaults.
  void Rebind();

  // Empty name and zero time without a controller.
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  // The clip of the current state (one entry, weight 1; empty without a controller).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo() const;
  std::string_view CurrentStateName() const;
  float NormalizedTime() const;
  bool IsInState(std::string_view stateName) const { return state_ >= 0 && CurrentStateName() == stateName; }

  using ListenerId = std::uint64_t;
  ListenerId AddEventListener(std::string eventName, std::function<void()> handler);
  void RemoveEventListener(ListenerId id);

  // One step of `seconds` of animation time before Speed() is applied; the engine calls it each frame.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Listener {
    ListenerId id;
    std::string name;
    std::function<void()> handler;
  };

  int Param(std::string_view name, int hash, std::initializer_list<AnimatorParameterType> types,
            const char* operation) const;
  void Enter(int state, float normalizedTime);
  bool Holds(const AnimatorController::Transition& t) const;
  void TakeTransitions();
  void FireEvents(double from, double to, bool includeStart);
  // False when the handlers ended this play (state change, disabled, destroyed).
  bool Dispatch(const AnimationEvent& event);
  const AnimationClip* CurrentClip() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  int state_ = -1;
  double time_ = 0;        // seconds into the current play of the state, not wrapped
  bool freshPlay_ = true;  // the next step includes the entry moment
  std::uint64_t play_ = 0; // changes whenever a play ends
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;
  std::vector<Listener> listeners_;
  ListenerId nextListener_ = 1;
};

}  // namespace engine
