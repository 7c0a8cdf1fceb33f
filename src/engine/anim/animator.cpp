/*
 * Plays a controller's clips as a state machine. Game code sets parameters or calls Play; each
 * Advance then takes at most one transition, moves the clock and fires the events it passed.
 * Parameter values and the current state are indices into the controller, so setting another one
 * resets both through Rebind. Play, transitions and Rebind enter states through Enter, which bumps
 * play_; Dispatch compares that counter after each handler to notice that the handler changed,
 * restarted or disabled the playback. The animator is registered with AnimatorSystem while
 * enabled.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr std::string_view LOG_CATEGORY = "anim";
// A looping clip far shorter than a frame would otherwise fire its events without bound.
constexpr double MAX_WRAPS_PER_STEP = 1000;

// Gives AnimationClips something to return by reference when there is no controller.
const std::vector<AnimationClip> NO_CLIPS;

// Calls made by hash pass an empty name, so their log lines show the number instead.
std::string ParamLabel(std::string_view name, int hash) {
  return name.empty() ? "#" + std::to_string(hash) : "\"" + std::string(name) + "\"";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Rebind();
}

const std::vector<AnimationClip>& Animator::AnimationClips() const {
  return controller_ ? controller_->AnimationClips() : NO_CLIPS;
}

const AnimationClip* Animator::FindAttackClip() const { return engine::FindAttackClip(AnimationClips()); }

// Values are pushed in the controller's parameter order, so an index from FindParameter also
// addresses values_. Triggers start unset, since defaultBool is read for Bool only. play_ is
// bumped even without a controller, which stops an event dispatch in progress.
void Animator::Rebind() {
  values_.clear();
  state_ = -1;
  ++play_;
  if (!controller_) return;
  for (const auto& p : controller_->Parameters()) {
    values_.push_back({p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
  }
  Enter(controller_->DefaultState(), 0);
}

void Animator::OnEnable() {
  // Re-enabling normally restarts from the default state and default parameter values;
  // keepStateOnDisable_ resumes where it stopped.
  if (!keepStateOnDisable_ && controller_) Rebind();
  GetEngine().Service<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
  // A handler may disable and re-enable the animator before returning; the enabled check alone
  // would miss that, the changed counter does not.
  ++play_;
  GetEngine().Service<AnimatorSystem>().Remove(*this);
}

// --- parameters ------------------------------------------------------------------------------

int Animator::Param(std::string_view name, int hash, std::initializer_list<AnimatorParameterType> types,
                    const char* operation) const {
  // Each failure warns and gives -1, on which setters do nothing and getters return false or 0.
  if (!controller_) {
    Log::Warning(LOG_CATEGORY, std::string("Animator has no controller: cannot ") + operation + " " +
                                   ParamLabel(name, hash));
    return -1;
  }
  int i = controller_->FindParameter(hash);
  // Two names can share a hash, so a lookup by name also compares the text; a lookup by hash alone
  // has nothing to compare.
  if (i >= 0 && !name.empty() && controller_->Parameters()[i].name != name) i = -1;
  if (i < 0) {
    Log::Warning(LOG_CATEGORY, "Animator parameter does not exist: " + ParamLabel(name, hash));
    return -1;
  }
  const auto type = controller_->Parameters()[i].type;
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    Log::Warning(LOG_CATEGORY, "Animator parameter " + ParamLabel(name, hash) + " is a " +
                                   AnimatorParameterTypeName(type) + ": cannot " + operation);
    return -1;
  }
  return i;
}

// Asks without a warning, unlike the getters, so it suits parameters that may be absent.
bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool v) {
  if (int i = Param(name, StringToHash(name), {AnimatorParameterType::Bool}, "set bool"); i >= 0) values_[i].b = v;
}
void Animator::SetBool(int hash, bool v) {
  if (int i = Param({}, hash, {AnimatorParameterType::Bool}, "set bool"); i >= 0) values_[i].b = v;
}
bool Animator::GetBool(std::string_view name) const {
  // Reading a trigger shows whether it is pending and does not consume it.
  const int i = Param(name, StringToHash(name), {AnimatorParameterType::Bool, AnimatorParameterType::Trigger}, "get bool");
  return i >= 0 && values_[i].b;
}
bool Animator::GetBool(int hash) const {
  const int i = Param({}, hash, {AnimatorParameterType::Bool, AnimatorParameterType::Trigger}, "get bool");
  return i >= 0 && values_[i].b;
}

void Animator::SetFloat(std::string_view name, float v) {
  // A float parameter can scale the clock through speedParameter, where an infinity would spoil
  // time_ for the rest of the play.
  if (!std::isfinite(v)) {
    Log::Warning(LOG_CATEGORY, "Animator float is not a number: " + ParamLabel(name, 0));
    return;
  }
  if (int i = Param(name, StringToHash(name), {AnimatorParameterType::Float}, "set float"); i >= 0) values_[i].f = v;
}
void Animator::SetFloat(int hash, float v) {
  if (!std::isfinite(v)) {
    Log::Warning(LOG_CATEGORY, "Animator float is not a number: " + ParamLabel({}, hash));
    return;
  }
  if (int i = Param({}, hash, {AnimatorParameterType::Float}, "set float"); i >= 0) values_[i].f = v;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Param(name, StringToHash(name), {AnimatorParameterType::Float}, "get float");
  return i >= 0 ? values_[i].f : 0.f;
}
float Animator::GetFloat(int hash) const {
  const int i = Param({}, hash, {AnimatorParameterType::Float}, "get float");
  return i >= 0 ? values_[i].f : 0.f;
}

void Animator::SetInteger(std::string_view name, int v) {
  if (int i = Param(name, StringToHash(name), {AnimatorParameterType::Int}, "set int"); i >= 0) values_[i].i = v;
}
void Animator::SetInteger(int hash, int v) {
  if (int i = Param({}, hash, {AnimatorParameterType::Int}, "set int"); i >= 0) values_[i].i = v;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Param(name, StringToHash(name), {AnimatorParameterType::Int}, "get int");
  return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(int hash) const {
  const int i = Param({}, hash, {AnimatorParameterType::Int}, "get int");
  return i >= 0 ? values_[i].i : 0;
}

void Animator::SetTrigger(std::string_view name) {
  // A trigger stays set until a transition that lists it is taken, it is reset, or Rebind clears
  // it.
  if (int i = Param(name, StringToHash(name), {AnimatorParameterType::Trigger}, "set trigger"); i >= 0) values_[i].b = true;
}
void Animator::SetTrigger(int hash) {
  if (int i = Param({}, hash, {AnimatorParameterType::Trigger}, "set trigger"); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, StringToHash(name), {AnimatorParameterType::Trigger}, "reset trigger"); i >= 0) values_[i].b = false;
}
void Animator::ResetTrigger(int hash) {
  if (int i = Param({}, hash, {AnimatorParameterType::Trigger}, "reset trigger"); i >= 0) values_[i].b = false;
}

void Animator::SetSpeed(float speed) {
  // A refused value keeps the old speed. Speed 0 freezes the clock, yet Advance still takes
  // transitions.
  if (!std::isfinite(speed) || speed < 0) {
    Log::Warning(LOG_CATEGORY, "Animator speed must be a number >= 0; kept " + std::to_string(speed_));
    return;
  }
  speed_ = speed;
}

// --- states ----------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int s = controller_ ? controller_->FindState(stateName) : -1;
  // An unknown state leaves the current one playing undisturbed.
  if (s < 0) {
    Log::Error(LOG_CATEGORY, "Animator state does not exist: \"" + std::string(stateName) + "\"");
    return;
  }
  Enter(s, normalizedTime);
}

void Animator::Play(int stateHash, float normalizedTime) {
  const int s = controller_ ? controller_->FindState(stateHash) : -1;
  if (s < 0) {
    Log::Error(LOG_CATEGORY, "Animator state does not exist: #" + std::to_string(stateHash));
    return;
  }
  Enter(s, normalizedTime);
}

// Needs a valid state index. Entering the state already playing counts as a new play too: the
// clock restarts and play_ changes.
void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  const float length = CurrentClip()->length;
  // The start is a fraction of the clip: 0.25 of a 2 second clip starts at 0.5. Negative or
  // non-finite values start at 0, and values above 1 are kept as later passes.
  time_ = std::isfinite(normalizedTime) && normalizedTime > 0 ? static_cast<double>(normalizedTime) * length : 0.0;
  // Lets the first step include events lying exactly at the start time.
  freshPlay_ = true;
  ++play_;
}

// The pointer refers into the controller and is valid only as long as that lives; null means no
// state has been entered.
const AnimationClip* Animator::CurrentClip() const {
  return state_ >= 0 ? &controller_->AnimationClips()[controller_->States()[state_].clip] : nullptr;
}

std::string_view Animator::CurrentStateName() const {
  return state_ >= 0 ? std::string_view(controller_->States()[state_].name) : std::string_view();
}

float Animator::NormalizedTime() const {
  const AnimationClip* clip = CurrentClip();
  if (!clip) return 0;
  // A zero-length clip has no fraction to divide out, so it counts as unplayed until its first
  // step and as finished afterwards, which lets exit times up to 1 pass.
  if (clip->length <= 0) return freshPlay_ ? 0.f : 1.f;
  // Not wrapped: 5 seconds into a 2 second clip gives 2.5, so an exit time of 1 stays satisfied
  // after the first pass.
  return static_cast<float>(time_ / clip->length);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (state_ < 0) return info;
  const auto& s = controller_->States()[state_];
  const AnimationClip* clip = CurrentClip();
  info.name = s.name;
  info.nameHash = s.hash;
  info.normalizedTime = NormalizedTime();
  info.length = clip->length;
  // The state's own speed only; speed_ and the speed parameter are not included.
  info.speed = s.speed;
  info.loop = clip->loop;
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo() const {
  if (state_ < 0) return {};
  return {AnimatorClipInfo{CurrentClip(), 1.f}};
}

// --- stepping --------------------------------------------------------------------------------

bool Animator::Holds(const AnimatorController::Transition& t) const {
  // Exit time and all conditions must hold together; a transition with neither holds at once.
  if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const Value& v = values_[c.parameter];
    const bool isInt = controller_->Parameters()[c.parameter].type == AnimatorParameterType::Int;
    // An int goes straight to double because float cannot hold every integer above 16777216.
    const double value = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = value < c.threshold; break;
      // The threshold is cut to an integer, so 2.7 matches 2.
      case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
      case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::TakeTransitions() {
  const auto& all = controller_->Transitions();
  const AnimatorController::Transition* taken = nullptr;
  // Any-state transitions come before the state's own, and in both lists the first that holds
  // wins.
  for (int i : controller_->AnyStateTransitions()) {
    const auto& t = all[i];
    // Without this, a condition that stays true would restart its own target on every step.
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (Holds(t)) {
      taken = &t;
      break;
    }
  }
  if (!taken) {
    for (int i : controller_->States()[state_].transitions) {
      if (Holds(all[i])) {
        taken = &all[i];
        break;
      }
    }
  }
  if (!taken) return;
  // Only the taken transition uses up its triggers; those of transitions that did not hold stay
  // pending for later steps.
  for (const auto& c : taken->conditions) {
    if (controller_->Parameters()[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
  }
  Enter(taken->to, 0);
}

void Animator::Advance(float seconds) {
  if (state_ < 0 || !IsActiveAndEnabled()) return;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // A handler may swap the controller; the clip being played must outlive the step.
  const auto keep = controller_;
  // Runs before the clock moves, so exit times see the time reached by the previous step and a
  // newly entered state gets this whole step at its own speed.
  TakeTransitions();

  const auto& s = controller_->States()[state_];
  double rate = static_cast<double>(speed_) * s.speed;
  if (s.speedParameter >= 0) rate *= values_[s.speedParameter].f;
  if (!(rate > 0)) rate = 0;  // a negative multiplier stops the clip rather than running it backwards

  const double from = time_;
  const double to = from + seconds * rate;
  const bool includeStart = freshPlay_;
  // Stored before any event fires: a handler may call Play, and writing these afterwards would
  // overwrite the new play's start.
  time_ = to;
  freshPlay_ = false;
  FireEvents(from, to, includeStart);
}

void Animator::FireEvents(double from, double to, bool includeStart) {
  const AnimationClip& clip = *CurrentClip();
  if (clip.events.empty()) return;
  // The window excludes its start and includes its end, so an event at 0.5 fires in the step 0 to
  // 0.5 and not again in 0.5 to 1. The first step of a play includes the start, or events at time
  // 0 would be lost.
  const auto passes = [&](double at) { return (at > from || (includeStart && at >= from)) && at <= to; };
  const double length = clip.length;

  if (length <= 0) {  // a single pose: its events fire once, on the first step of the play
    if (!includeStart) return;
    for (const auto& e : clip.events) {
      if (!Dispatch(e)) return;
    }
    return;
  }
  if (!clip.loop) {
    for (const auto& e : clip.events) {
      if (passes(e.time) && !Dispatch(e)) return;
    }
    return;
  }
  // The clock is not wrapped, so each pass k shifts the events by k lengths. For length 2, a step
  // from 1.5 to 4.5 and an event at 0.5, passes 0 to 2 give 0.5, 2.5 and 4.5, and the last two
  // fire.
  double first = std::floor(from / length);
  const double last = std::floor(to / length);
  if (last - first > MAX_WRAPS_PER_STEP) {
    Log::Warning(LOG_CATEGORY, "Animator clip \"" + clip.name + "\" looped too often in one step; older events skipped");
    // Keeps the newest passes, so the events nearest the current time still fire.
    first = last - MAX_WRAPS_PER_STEP;
  }
  for (double k = first; k <= last; k += 1) {
    for (const auto& e : clip.events) {
      if (passes(k * length + e.time) && !Dispatch(e)) return;
    }
  }
}

// Calls listeners first, then receiver components. False tells FireEvents to drop the step's
// remaining events, because they belong to a play that has ended.
bool Animator::Dispatch(const AnimationEvent& event) {
  const Handle<Animator> self(this);
  const std::uint64_t play = play_;
  // The handle is tested first because a handler may destroy this animator, after which play_ must
  // not be read.
  const auto stillPlaying = [&] { return self.Get() != nullptr && play_ == play && IsActiveAndEnabled(); };
  bool received = false;

  // Handlers may add or remove listeners, so ids are collected first and looked up again before
  // each call. One removed meanwhile is skipped; one added waits for the next event.
  std::vector<ListenerId> ids;
  for (const auto& l : listeners_) {
    if (l.name == event.name) ids.push_back(l.id);
  }
  for (ListenerId id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    received = true;
    auto handler = it->handler;  // the handler may remove itself
    handler();
    if (!stillPlaying()) return false;
  }

  std::vector<AnimationEventReceiver*> receivers;
  // Gathered after the listeners ran, so components they added or removed are accounted for.
  // Handles are kept because one receiver may destroy another.
  GetGameObject().GetComponents(receivers);
  std::vector<Handle<Component>> handles;
  for (AnimationEventReceiver* r : receivers) handles.emplace_back(dynamic_cast<Component*>(r));
  for (const auto& h : handles) {
    Component* c = h.Get();
    // Disabled receivers do not count as having received the event, so the warning below can still
    // appear.
    if (!c || !c->IsActiveAndEnabled()) continue;
    received = true;
    dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(event);
    if (!stillPlaying()) return false;
  }

  if (!received) {
    Log::Warning(LOG_CATEGORY, "Animation event \"" + event.name + "\" of \"" + GetGameObject().Name() +
                                   "\" has no receiver");
  }
  return true;
}

// --- listeners -------------------------------------------------------------------------------

Animator::ListenerId Animator::AddEventListener(std::string eventName, std::function<void()> handler) {
  // Ids count upwards, so a removed listener's id does not pass to the next one added.
  const ListenerId id = nextListener_++;
  listeners_.push_back({id, std::move(eventName), std::move(handler)});
  return id;
}

void Animator::RemoveEventListener(ListenerId id) {
  // An id that is unknown or already removed changes nothing.
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine
