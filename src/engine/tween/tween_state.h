#pragma once
// Internal: the state behind a Tween handle, shared by the manager, sequences and the tween kinds.
// Time model: `position` runs from 0 to FullDuration() (all loops) once the delay is over;
// Render(pos) puts the animated values where they are at pos (BEFORE_START: the start values).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::detail {

inline constexpr double BEFORE_START = -1.0;
inline constexpr double NEVER_APPLIED = -std::numeric_limits<double>::infinity();

// Runs a user callback; an exception is logged, never passed on into the frame.
void InvokeGuarded(const std::function<void()>& fn, const char* what);
// A duration as given, or 0 with an error when it is negative or not a number.
double CheckedDuration(float seconds);

class TweenState {
 public:
  TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;
  virtual ~TweenState() = default;

  // --- settings ---
  std::uint64_t id = 0;
  const void* owner = nullptr;  // the TweenManager; null once it is gone
  TweenTarget target;
  double duration = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  double delay = 0;
  Ease ease = Ease::OutQuad;
  float overshoot = DEFAULT_OVERSHOOT;
  std::function<float(float)> customEase;
  bool ignoreTimeScale = false;
  float timeScale = 1;
  bool relative = false;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  // --- state ---
  bool playing = true;
  bool started = false;  // start values taken
  bool killed = false;
  bool completed = false;
  bool nested = false;  // driven by a sequence
  double delayElapsed = 0;
  double position = 0;

  double FullDuration() const;
  bool TargetAlive() const;
  float EaseAt(float progress) const;
  // The loop playing at pos and the time within it, mirrored on the backward legs of a yoyo.
  void LoopLocal(double pos, long& loop, double& local) const;
  bool IsBackwardLoop(long loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }

  // Advances a top-level tween by dt seconds of its clock (before its own time scale).
  void Advance(double dt);
  // Takes the start values and runs OnStart.
  void Start();
  // Jumps to the end and runs OnComplete (no kill).
  void CompleteNow();
  void Kill(bool complete);
  // Marks it (and what it drives) killed; OnKill runs when asked and its target is still there.
  virtual void MarkKilled(bool runCallbacks);
  // Drops callbacks and accessors once nobody will run them (breaks capture cycles).
  virtual void Release();

  virtual void Startup() {}
  virtual void Render(double pos) = 0;
  virtual bool IsSequence() const { return false; }
};

// A tween of values between a start and an end: Render eases the loop's progress.
class Tweener : public TweenState {
 public:
  void Render(double pos) override;

 protected:
  virtual void ApplyEased(float t) = 0;
};

// A tween that animates nothing and runs its callback when it reaches its end.
class CallbackTween final : public TweenState {
 public:
  std::function<void()> callback;
  void Render(double pos) override;
  void Release() override;

 private:
  bool fired_ = false;
};

class SequenceState final : public TweenState {
 public:
  struct Item {
    double start = 0;  // where the child's own delay ends
    double span = 0;
    std::shared_ptr<TweenState> tween;  // or
    std::function<void()> callback;
    double applied = NEVER_APPLIED;  // the child's local time last rendered
  };

  SequenceState() { ease = Ease::Linear; }

  // Refuses (with an error) once the sequence has started or been nested, and tweens that are
  // killed, nested elsewhere or already playing.
  bool AddTween(double at, const std::shared_ptr<TweenState>& child);
  bool AddCallback(double at, std::function<void()> callback);
  bool Shift(double by);
  bool Editable() const;

  double lastInsert = 0;
  std::vector<Item> items;

  void Startup() override;
  void Render(double pos) override;
  bool IsSequence() const override { return true; }
  void MarkKilled(bool runCallbacks) override;
  void Release() override;
  void Lock();

 private:
  void Span(double from, double to, bool fireCallbacks);
  void Forward(double from, double to, bool fireCallbacks);
  void Backward(double to);
  void ApplyChild(Item& item, double local);

  bool locked_ = false;
  bool rendering_ = false;
  long cursorLoop_ = 0;
  double cursorLocal_ = BEFORE_START;
};

}  // namespace engine::detail
