#pragma once
// The hit frame of a unit's attack: the animation event on its attack clip at which the blow lands.
// A unit whose attack clip carries the event triggers the clip and deals its damage when the event
// comes; without one it deals it on the attack itself, so a data mistake never silences it.
//
// Promises:
// - At most one listener on one animator: listening again to the same animator keeps the listener
//   (one call per hit frame), and listening to another one first leaves the old one.
// - An animator that is gone is simply not told to forget the listener.
#include <cstdint>
#include <functional>

#include "engine/object.h"

namespace engine {
class Animator;
}

class HitFrameListener {
 public:
  explicit HitFrameListener(const char* eventName) : eventName_(eventName) {}
  HitFrameListener(const HitFrameListener&) = delete;
  HitFrameListener& operator=(const HitFrameListener&) = delete;

  // Calls onHit at every hit frame of `animator` (null listens to nothing). The unit's template
  // may hand over the animator after the unit woke, so units call this on enable and on set-up.
  void Listen(engine::Animator* animator, std::function<void()> onHit);
  // Leaves the animator listened to (the unit is being destroyed).
  void Stop();
  // Whether `animator` is active and enabled and its attack clip carries the hit event.
  bool AttackClipHasHitFrame(const engine::Animator* animator) const;

  const char* EventName() const { return eventName_; }

 private:
  const char* eventName_;
  engine::Handle<engine::Animator> listened_;
  std::uint64_t id_ = 0;
};
