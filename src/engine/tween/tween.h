#pragma once
// Tweens: a value moved from where it is to an end over a duration, with an ease, loops, a delay
// and callbacks, advanced once per frame in the engine's tween phase (after LateUpdate) by the
// TweenManager. A tween plays from the frame it is created: one made during Update has advanced
// by that frame's time when the frame ends. Start values are taken when it starts playing (after
// its delay), so a tween queued behind others starts from where they left the value.
//
// Tween is a cheap handle; every call on a finished or killed tween does nothing. Settings are
// chained: DOMove(t, {0, 0, 5}, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).
//
// Defaults, as in the usual tween libraries: ease OutQuad (sequences: Linear), one loop, scaled
// game time (SetUpdate(true): real time, unaffected by the time scale), no delay.
//
// Target: every tween may carry a target identity (a pointer key, and an engine object that must
// stay alive). Kill(target) on the manager finds tweens by the key; a tween whose object has been
// destroyed stops without touching it and without running its callbacks (they would touch it).
//
// Callbacks: OnStart (when it starts playing), OnUpdate (after every step), OnComplete (it reached
// its end, or was completed by Complete / Kill(true)), OnKill (it is gone, for whatever reason
// other than its target's destruction). Setting one replaces the previous one.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;
namespace detail {
class TweenState;
}

enum class LoopType : std::uint8_t { Restart = 0, Yoyo = 1 };

// Rotation tweens: Fast takes the shortest way (at most 180°); FastBeyond360 turns the Euler
// angles themselves, so a target of 360° about an axis is a whole turn.
enum class RotateMode : std::uint8_t { Fast = 0, FastBeyond360 = 1 };

struct TweenTarget {
  const void* key = nullptr;  // identity for Kill(target); never dereferenced
  Handle<Object> guard;       // when set, the tween stops once this object is destroyed

  static TweenTarget Of(const Object& object);
  // A transform is identified by itself and kept alive through its game object.
  static TweenTarget Of(const Transform& transform);
  // Identity only: the caller keeps whatever the tween touches alive (or kills it in time).
  static TweenTarget Key(const void* key);
};

template <class Self>
class BasicTween {
 public:
  BasicTween() = default;
  explicit BasicTween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  // Playing or paused: neither finished nor killed.
  bool IsActive() const;
  bool IsPlaying() const;
  // Reached its end (or was completed).
  bool IsComplete() const;

  Self& SetEase(Ease ease);
  // Back eases: how far they overshoot (DEFAULT_OVERSHOOT).
  Self& SetEase(Ease ease, float overshoot);
  Self& SetEase(std::function<float(float)> curve);
  // loops: how many times it plays (-1: without end); Yoyo plays every second loop backwards, so
  // an even count ends where it started.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  Self& SetDelay(float seconds);
  // true: real (unscaled) time.
  Self& SetUpdate(bool ignoreTimeScale);
  // This tween's own speed factor (1 normal, 0 frozen).
  Self& SetTimeScale(float scale);
  // The end value is an offset from the start value (value tweens).
  Self& SetRelative(bool relative = true);
  Self& SetTarget(TweenTarget target);
  Self& OnStart(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  // complete: jump to the end first and run OnComplete. A tween inside a sequence that is killed
  // is just no longer driven by it.
  void Kill(bool complete = false);
  // Jumps to the end (of the current loop when it loops without end), runs OnComplete, kills it.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();

  // One loop, or all loops (infinity for endless ones); without the delay.
  float Duration(bool includeLoops = true) const;
  // Seconds played since the delay ended, all loops.
  float Elapsed() const;
  float TimeScale() const;
  int Loops() const;

  // For routines: co_await tween.WaitForCompletion() resumes once it has finished or been killed.
  WaitUntil WaitForCompletion() const;

  const std::shared_ptr<detail::TweenState>& State() const { return state_; }

 protected:
  Self& self() { return static_cast<Self&>(*this); }
  std::shared_ptr<detail::TweenState> state_;
};

class Tween : public BasicTween<Tween> {
 public:
  using BasicTween::BasicTween;
};

extern template class BasicTween<Tween>;

}  // namespace engine
