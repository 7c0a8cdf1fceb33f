/*
 * Runs the life of a single tween and implements the handles that configure and control it.
 * Advance spends scaled time on the delay, then starts the tween, moves its position, renders it
 * and at the end completes and kills it; inside a sequence, the sequence renders it instead. User
 * callbacks may kill the tween, so killed is read again after they run. Handles share the state by
 * pointer, and on an empty handle the setters and controls do nothing.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_state.h"

namespace engine {

TweenTarget TweenTarget::Of(const Object& object) {
  TweenTarget t;
  t.key = &object;
  t.guard.Reset(&object);
  return t;
}

// Key and guard differ here: lookups use the transform's address, while lifetime follows its game
// object.
TweenTarget TweenTarget::Of(const Transform& transform) {
  TweenTarget t;
  t.key = &transform;
  t.guard.Reset(&transform.GetGameObject());
  return t;
}

// Sets no guard, so the key only identifies the tween and its lifetime is not watched.
TweenTarget TweenTarget::Key(const void* key) {
  TweenTarget t;
  t.key = key;
  return t;
}

namespace detail {

// An exception ends here as a log entry, so a failing callback does not cut short the update that
// called it.
void InvokeGuarded(const std::function<void()>& fn, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& ex) {
    Log::Error("tween", std::string("Exception in tween ") + what + ": " + ex.what());
  } catch (...) {
    Log::Error("tween", std::string("Unknown exception in tween ") + what);
  }
}

// Covers the loops but not the delay: 2 s in 3 loops gives 6. An endless tween of zero length
// gives 0 instead of infinity, so it finishes at once.
double TweenState::FullDuration() const {
  if (loops < 0) return duration > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return duration * loops;
}

// Version 0 means there is no object to watch, which counts as alive.
bool TweenState::TargetAlive() const { return target.guard.Id().version == 0 || target.guard.Get() != nullptr; }

float TweenState::EaseAt(float progress) const {
  return customEase ? customEase(progress) : EvaluateEase(ease, progress, overshoot);
}

// Splits a position into a loop index and a time within it. With duration 2 and 3 loops, 5 gives
// loop 2 and local 1. The end, 6, is handled apart and gives loop 2 and local 2, where plain
// division would give a fourth loop at 0. On a backward loop the time is mirrored, so 0.5 becomes
// 1.5.
void TweenState::LoopLocal(double pos, long& loop, double& local) const {
  if (pos < 0) {
    loop = 0;
    local = BEFORE_START;
    return;
  }
  if (duration <= 0) {
    loop = 0;
    local = 0;
    return;
  }
  if (pos >= FullDuration()) {
    loop = loops - 1;
    local = duration;
  } else {
    loop = static_cast<long>(std::floor(pos / duration));
    local = pos - static_cast<double>(loop) * duration;
  }
  if (IsBackwardLoop(loop)) local = duration - local;
}

void TweenState::Start() {
  // Set before any user code runs, so that a sequence already refuses edits in OnStart and
  // completing the tween there does not start it twice.
  started = true;
  Startup();
  InvokeGuarded(onStart, "OnStart");
}

void TweenState::Advance(double dt) {
  if (killed) return;
  // Tested before the pause flag, so a paused tween whose target is gone is removed too. Its
  // OnKill does not run.
  if (!TargetAlive()) {
    MarkKilled(false);
    return;
  }
  if (!playing) return;
  dt *= timeScale;
  if (!started) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    // Time beyond the delay carries over: with a delay of 1, 0.95 elapsed and a step of 0.1, the
    // tween starts 0.05 in.
    dt = delayElapsed - delay;
    Start();
    if (killed) return;
  }
  const double full = FullDuration();
  position = std::min(position + dt, full);
  Render(position);
  if (killed) return;
  InvokeGuarded(onUpdate, "OnUpdate");
  if (killed || position < full) return;
  // Set before the callback, so that calling Complete from OnComplete does not run OnComplete
  // again.
  completed = true;
  InvokeGuarded(onComplete, "OnComplete");
  if (!killed) MarkKilled(true);
}

// Skips any remaining delay and jumps to the end, but leaves the killing to its callers.
void TweenState::CompleteNow() {
  if (killed || completed) return;
  if (!TargetAlive()) {
    MarkKilled(false);
    return;
  }
  if (!started) {
    Start();
    if (killed) return;
  }
  if (loops < 0) {
    // Endless: the end of the loop playing now.
    loops = duration > 0 ? static_cast<int>(std::floor(position / duration)) + 1 : 1;
  }
  position = FullDuration();
  Render(position);
  if (killed) return;
  completed = true;
  InvokeGuarded(onComplete, "OnComplete");
}

void TweenState::Kill(bool complete) {
  if (killed) return;
  if (complete) {
    if (nested) {
      Log::Warning("tween", "A tween inside a sequence cannot be completed on its own; it is only killed");
    } else {
      CompleteNow();
    }
  }
  // Asked again because completing may already have killed the tween, through a callback or a lost
  // target.
  if (!killed) MarkKilled(true);
}

void TweenState::MarkKilled(bool runCallbacks) {
  if (killed) return;
  // Set before OnKill, so that killing the tween from that callback has no further effect.
  killed = true;
  playing = false;
  if (runCallbacks && TargetAlive()) InvokeGuarded(onKill, "OnKill");
}

// A callback may capture a handle to its own tween; clearing the callbacks breaks that ownership
// cycle.
void TweenState::Release() {
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
  customEase = nullptr;
}

void Tweener::Render(double pos) {
  float progress;
  // A sequence passes a negative position to rewind a child, which puts the start value back.
  if (pos < 0) {
    progress = 0.f;
  } else if (duration <= 0) {
    // Without a length there is nothing to divide by, so the end value applies at once.
    progress = 1.f;
  } else {
    long loop;
    double local;
    LoopLocal(pos, loop, local);
    progress = static_cast<float>(local / duration);
  }
  ApplyEased(EaseAt(progress));
}

void CallbackTween::Render(double pos) {
  if (pos < duration || pos < 0) {
    // Moving back before the end re-arms the call, so a looping sequence can fire it again.
    fired_ = false;
    return;
  }
  if (fired_) return;
  fired_ = true;
  InvokeGuarded(callback, "delayed call");
}

void CallbackTween::Release() {
  TweenState::Release();
  callback = nullptr;
}

}  // namespace detail

// --- handle ----------------------------------------------------------------------------------

template <class Self>
bool BasicTween<Self>::IsActive() const {
  return state_ && !state_->killed;
}

template <class Self>
bool BasicTween<Self>::IsPlaying() const {
  return state_ && !state_->killed && state_->playing;
}

template <class Self>
bool BasicTween<Self>::IsComplete() const {
  return state_ && state_->completed;
}

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
  if (state_) {
    state_->ease = ease;
    // EaseAt prefers a custom curve, so a leftover one would hide the named ease.
    state_->customEase = nullptr;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, float overshoot) {
  SetEase(ease);
  if (state_) state_->overshoot = overshoot;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetEase(std::function<float(float)> curve) {
  if (state_) state_->customEase = std::move(curve);
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int loops, LoopType type) {
  if (state_) {
    // Negative counts become the one endless value, -1, and 0 becomes 1.
    state_->loops = loops < 0 ? -1 : std::max(loops, 1);
    state_->loopType = type;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
  if (!state_) return self();
  // The negated comparison also refuses NaN.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Error("tween", "Tween delay must be zero or more seconds; it is ignored");
    return self();
  }
  state_->delay = seconds;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool ignoreTimeScale) {
  if (state_) state_->ignoreTimeScale = ignoreTimeScale;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetTimeScale(float scale) {
  if (!state_) return self();
  if (!(scale >= 0) || !std::isfinite(scale)) {
    Log::Error("tween", "Tween time scale must be zero or more; it is ignored");
    return self();
  }
  state_->timeScale = scale;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
  if (state_) state_->relative = relative;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(TweenTarget target) {
  // Replaces key and guard together, so lookup and lifetime both follow the new target.
  if (state_) state_->target = std::move(target);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
  if (state_) state_->onStart = std::move(callback);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
  if (state_) state_->onUpdate = std::move(callback);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
  if (state_) state_->onComplete = std::move(callback);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnKill(std::function<void()> callback) {
  if (state_) state_->onKill = std::move(callback);
  return self();
}

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
  // Keep the state alive through callbacks that drop the last handle.
  if (auto keep = state_) keep->Kill(complete);
}

template <class Self>
void BasicTween<Self>::Complete() {
  auto keep = state_;
  if (!keep || keep->killed) return;
  if (keep->nested) {
    Log::Warning("tween", "A tween inside a sequence cannot be completed on its own");
    return;
  }
  keep->CompleteNow();
  if (!keep->killed) keep->MarkKilled(true);
}

template <class Self>
void BasicTween<Self>::Pause() {
  if (state_ && !state_->killed) state_->playing = false;
}

template <class Self>
void BasicTween<Self>::Play() {
  if (state_ && !state_->killed) state_->playing = true;
}

template <class Self>
void BasicTween<Self>::TogglePause() {
  if (state_ && !state_->killed) state_->playing = !state_->playing;
}

template <class Self>
float BasicTween<Self>::Duration(bool includeLoops) const {
  // With includeLoops an endless tween of nonzero length reports infinity.
  if (!state_) return 0.f;
  return static_cast<float>(includeLoops ? state_->FullDuration() : state_->duration);
}

template <class Self>
float BasicTween<Self>::Elapsed() const {
  return state_ ? static_cast<float>(state_->position) : 0.f;
}

template <class Self>
float BasicTween<Self>::TimeScale() const {
  return state_ ? state_->timeScale : 0.f;
}

template <class Self>
int BasicTween<Self>::Loops() const {
  return state_ ? state_->loops : 0;
}

template <class Self>
WaitUntil BasicTween<Self>::WaitForCompletion() const {
  // Waits for the kill, which also follows normal completion in Advance. A child that finishes
  // inside a sequence is not killed then, so its wait goes on until it or the sequence is killed.
  return WaitUntil{[s = state_] { return !s || s->killed; }};
}

// The member templates are defined in this source, so a new handle type needs its own
// instantiation here to link.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

}  // namespace engine
