#pragma once
// A Sequence plays tweens, intervals and callbacks on one timeline, and loops, delays, pauses and
// is killed as one tween. Build it completely before it starts playing (the frame it is created,
// in the tween phase); additions after that, or to a sequence inside another, are refused with an
// error.
//
//   Append(t)          t starts where the timeline ends now
//   Join(t)            t starts with the last tween or callback added
//   Insert(at, t)      t starts at `at` seconds
//   Prepend(t)         everything moves later by t's length; t plays first
//   AppendInterval(s)  the timeline grows by s; PrependInterval(s) moves everything s later
//   AppendCallback(f)  f runs when the timeline reaches its end as it is now; InsertCallback(at, f)
//
// A tween added to a sequence is driven only by it: its own delay shifts it on the timeline, its
// time scale and clock are the sequence's, and endless loops play once (with a warning). Configure
// it before adding it. Start values are taken when the timeline first reaches each tween.
// Callbacks run when the timeline passes them going forward (also again on each restart loop; not
// on the backward leg of a yoyo). Tweens starting at the same time are applied in the order they
// were added, so of two that set one value the later one wins.
#include <functional>

#include "engine/tween/tween.h"

namespace engine {

class Sequence : public BasicTween<Sequence> {
 public:
  using BasicTween::BasicTween;

  operator Tween() const { return Tween(state_); }

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);
};

extern template class BasicTween<Sequence>;

}  // namespace engine
