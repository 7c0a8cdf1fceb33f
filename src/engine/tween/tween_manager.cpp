/*
 * Creates tween states, holds them in creation order and advances them from a frame hook. The
 * factory methods fill in a state and hand it to Add, which files it in active_, or in pending_
 * while Update is walking active_. The per-target calls go through ForTarget, which collects
 * matches before acting on them. A killed state stays listed, and is skipped everywhere, until the
 * sweep at the end of Update releases it; pending_ is merged after that sweep.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween/tween_kinds.h"
#include "engine/tween/tween_state.h"

namespace engine {

namespace detail {
double CheckedDuration(float seconds) {
  // NaN fails the first comparison and infinity fails isfinite, so both end up as 0, just like a
  // negative duration.
  if (seconds >= 0 && std::isfinite(seconds)) return seconds;
  Log::Error("tween", "Tween duration must be zero or more seconds; 0 is used");
  return 0;
}
}  // namespace detail

TweenManager::TweenManager() : engine_(&Engine::Current()) {
  hook_ = engine_->AddFrameHook(FramePhase::Tweens, [this] {
    const Time& time = engine_->GetTime();
    Update(time.DeltaTime(), time.UnscaledDeltaTime());
  });
}

TweenManager::~TweenManager() {
  // The hook's lambda captures this, so it must be gone before the manager is.
  engine_->RemoveFrameHook(hook_);
  // Handles may outlive the engine: leave them holding dead states that touch nothing.
  for (auto* list : {&active_, &pending_}) {
    for (const auto& state : *list) {
      state->MarkKilled(false);
      state->owner = nullptr;
      state->Release();
    }
  }
}

TweenManager& TweenManager::Instance() { return Engine::Current().Service<TweenManager>(); }

Random& TweenManager::GetRandom() { return engine_->GetRandom(); }

Tween TweenManager::Add(std::shared_ptr<detail::TweenState> state) {
  // A null state gives an inert handle instead of a list entry that Update would dereference.
  if (!state) return Tween();
  state->id = nextId_++;
  state->owner = this;
  (updating_ ? pending_ : active_).push_back(state);
  return Tween(std::move(state));
}

template <class T>
Tween TweenManager::MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
                              TweenTarget target) {
  if (!getter || !setter) {
    Log::Error("tween", "A tween needs both a getter and a setter");
    return Tween();
  }
  auto state = std::make_shared<detail::ValueTween<T>>();
  state->getter = std::move(getter);
  state->setter = std::move(setter);
  state->endValue = end;
  state->duration = detail::CheckedDuration(duration);
  state->target = std::move(target);
  return Add(std::move(state));
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                       float duration, TweenTarget target) {
  return MakeValue<float>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

Tween TweenManager::To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, glm::vec2 end,
                       float duration, TweenTarget target) {
  return MakeValue<glm::vec2>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

Tween TweenManager::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, glm::vec3 end,
                       float duration, TweenTarget target) {
  return MakeValue<glm::vec3>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

Tween TweenManager::To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, glm::vec4 end,
                       float duration, TweenTarget target) {
  return MakeValue<glm::vec4>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

Tween TweenManager::ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                            float alpha, float duration, TweenTarget target) {
  // Checked here because the two lambdas below are never empty: MakeValue's own check would pass
  // and an empty getter would only fail once the tween starts.
  if (!getter || !setter) {
    Log::Error("tween", "A tween needs both a getter and a setter");
    return Tween();
  }
  auto getAlpha = [getter] { return getter().a; };
  auto setAlpha = [getter, setter](const float& a) {
    glm::vec4 c = getter();
    c.a = a;
    setter(c);
  };
  return MakeValue<float>(getAlpha, setAlpha, alpha, duration, std::move(target));
}

Sequence TweenManager::CreateSequence() {
  // Add registers the sequence like any other tween, so Update drives it; the returned handle is
  // then rebuilt as a Sequence over the same state.
  return Sequence(Add(std::make_shared<detail::SequenceState>()).State());
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  auto state = std::make_shared<detail::CallbackTween>();
  state->callback = std::move(callback);
  // The wait is the tween's duration, not its delay, so completing it early jumps to the end,
  // which is where the callback runs.
  state->duration = detail::CheckedDuration(seconds);
  state->ignoreTimeScale = ignoreTimeScale;
  state->ease = Ease::Linear;
  return Add(std::move(state));
}

template <class F>
int TweenManager::ForTarget(F&& match, const std::function<void(detail::TweenState&)>& action) {
  // Actions run callbacks that may create or kill tweens: work on a snapshot.
  std::vector<std::shared_ptr<detail::TweenState>> hits;
  for (auto* list : {&active_, &pending_}) {
    for (const auto& s : *list) {
      if (s->nested || s->killed) continue;
      if (match(*s)) hits.push_back(s);
    }
  }
  int count = 0;
  for (const auto& s : hits) {
    // An action run for an earlier hit may have killed this one since the snapshot was taken; it
    // is neither acted on again nor counted.
    if (s->killed) continue;
    if (!s->TargetAlive()) {
      // The guarded object is gone, so the tween ends silently: no action, no OnKill, and it is
      // left out of the count.
      s->MarkKilled(false);
      continue;
    }
    action(*s);
    ++count;
  }
  return count;
}

int TweenManager::Kill(const void* target, bool complete) {
  // A tween made without a target has a null key, so without this test a null argument would match
  // all of those.
  if (!target) return 0;
  return ForTarget([target](const detail::TweenState& s) { return s.target.key == target; },
                   [complete](detail::TweenState& s) { s.Kill(complete); });
}

int TweenManager::Kill(ObjectId object, bool complete) {
  if (object.version == 0) return 0;
  return ForTarget([object](const detail::TweenState& s) { return s.target.guard.Id() == object; },
                   [complete](detail::TweenState& s) { s.Kill(complete); });
}

int TweenManager::Complete(const void* target) {
  if (!target) return 0;
  return ForTarget([target](const detail::TweenState& s) { return s.target.key == target; },
                   [](detail::TweenState& s) {
                     s.CompleteNow();
                     // CompleteNow does not kill, so that follows here, with OnKill. OnComplete
                     // may have killed the tween already; the test keeps it from being killed
                     // twice.
                     if (!s.killed) s.MarkKilled(true);
                   });
}

int TweenManager::Pause(const void* target) {
  if (!target) return 0;
  return ForTarget([target](const detail::TweenState& s) { return s.target.key == target; },
                   [](detail::TweenState& s) { s.playing = false; });
}

int TweenManager::Play(const void* target) {
  if (!target) return 0;
  return ForTarget([target](const detail::TweenState& s) { return s.target.key == target; },
                   [](detail::TweenState& s) { s.playing = true; });
}

void TweenManager::KillAll(bool complete) {
  // Tweens created by callbacks during this call are not in the snapshot and survive it.
  ForTarget([](const detail::TweenState&) { return true; },
            [complete](detail::TweenState& s) { s.Kill(complete); });
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (const auto* list : {&active_, &pending_}) {
    for (const auto& s : *list) {
      // A tween whose object was destroyed stays listed until it is next visited, so the target is
      // tested here as well.
      if (!s->nested && !s->killed && s->target.key == target && s->TargetAlive()) return true;
    }
  }
  return false;
}

std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (const auto* list : {&active_, &pending_}) {
    // Each bool adds 0 or 1. Unlike IsTweening, this does not test the target, so a tween whose
    // object has just been destroyed still counts.
    for (const auto& s : *list) n += !s->nested && !s->killed;
  }
  return n;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  updating_ = true;
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A reference of its own keeps the state alive until Advance returns, whatever the callbacks
    // do.
    const std::shared_ptr<detail::TweenState> state = active_[i];
    // A callback of an earlier tween in this same pass may have killed this one or put it into a
    // sequence.
    if (state->killed || state->nested) continue;
    state->Advance(state->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  // Finished tweens let go of their callbacks here, where none of them is running.
  std::erase_if(active_, [](const std::shared_ptr<detail::TweenState>& s) {
    if (s->nested) return true;  // its sequence drives and releases it
    if (!s->killed) return false;
    // Handles can keep the state alive after it leaves the list, so erasing alone would not free
    // what its callbacks capture.
    s->Release();
    return true;
  });
  // Appending after the sweep keeps creation order. A pending tween that was already killed or
  // nested comes along too; the next Update skips it and sweeps it out.
  for (auto& s : pending_) active_.push_back(std::move(s));
  pending_.clear();
}

}  // namespace engine
