/*
 * Plays child tweens and callbacks by moving a cursor along one timeline. The building calls on
 * the handle check each addition and store it with an absolute start time; locking sorts the items
 * and closes the list. From then on Render turns a position into a loop and a local time and moves
 * the cursor there through Span, while Forward or Backward gives the affected children their own
 * local times through ApplyChild. User callbacks may kill the sequence midway, so the walks keep
 * testing killed.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/tween/tween_state.h"

namespace engine {

namespace detail {

namespace {
// Written as t >= 0 so that NaN, which fails the comparison, is refused along with negative
// values.
bool ValidTime(double t, const char* what) {
  if (t >= 0 && std::isfinite(t)) return true;
  Log::Error("tween", std::string(what) + " must be zero or more seconds; it is ignored");
  return false;
}
}  // namespace

bool SequenceState::Editable() const {
  if (!started && !locked_ && !killed) return true;
  Log::Error("tween", "A sequence cannot change once it has started playing, been nested or been killed");
  return false;
}

bool SequenceState::AddTween(double at, const std::shared_ptr<TweenState>& child) {
  if (!Editable() || !ValidTime(at, "A sequence position")) return false;
  const char* refusal = nullptr;
  // The null test must stay first, since the arms after it dereference child.
  if (!child) {
    refusal = "Cannot add an empty tween to a sequence";
  } else if (child.get() == this) {
    refusal = "A sequence cannot contain itself";
  } else if (child->killed) {
    refusal = "Cannot add a finished or killed tween to a sequence";
  } else if (child->nested) {
    refusal = "A tween can be in one sequence only";
  } else if (child->started || child->delayElapsed > 0) {
    refusal = "A tween that has started playing cannot join a sequence";
  } else if (child->owner != owner) {
    refusal = "A tween of another engine cannot join this sequence";
  }
  if (refusal) {
    Log::Error("tween", refusal);
    return false;
  }
  if (child->loops < 0) {
    Log::Warning("tween", "Endless loops inside a sequence play once");
    child->loops = 1;
  }
  child->nested = true;
  // Locking fixes the nested sequence's length, which is copied into span below. It also rules out
  // cycles: once A is inside B, A refuses additions, B included.
  if (child->IsSequence()) static_cast<SequenceState&>(*child).Lock();
  Item item;
  // The child's delay becomes part of its start: at 2, with a delay of 0.5 and two loops of 1 s,
  // start is 2.5, span is 2 and the timeline lasts at least 4.5. lastInsert keeps the 2, so a
  // joined tween counts its own delay from there.
  item.start = at + child->delay;
  item.span = child->FullDuration();
  item.tween = child;
  items.push_back(std::move(item));
  lastInsert = at;
  duration = std::max(duration, items.back().start + items.back().span);
  return true;
}

bool SequenceState::AddCallback(double at, std::function<void()> callback) {
  if (!Editable() || !ValidTime(at, "A sequence position")) return false;
  Item item;
  item.start = at;
  item.callback = std::move(callback);
  items.push_back(std::move(item));
  lastInsert = at;
  duration = std::max(duration, at);
  return true;
}

bool SequenceState::Shift(double by) {
  if (!Editable() || !ValidTime(by, "A sequence interval")) return false;
  for (Item& item : items) item.start += by;
  // Moved as well, so that a later Join still lines up with the same item.
  lastInsert += by;
  duration += by;
  return true;
}

// Forward stops at the first item that starts too late, so it depends on this order. Sorting again
// when a nested sequence starts changes nothing.
void SequenceState::Lock() {
  locked_ = true;
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceState::Startup() { Lock(); }

void SequenceState::MarkKilled(bool runCallbacks) {
  if (killed) return;
  // The base call sets killed first, so an OnKill callback that kills this sequence again returns
  // at once.
  TweenState::MarkKilled(runCallbacks);
  for (Item& item : items) {
    if (item.tween && !item.tween->killed) item.tween->MarkKilled(runCallbacks);
  }
}

void SequenceState::Release() {
  TweenState::Release();
  for (Item& item : items) {
    if (item.tween) item.tween->Release();
  }
  items.clear();
}

void SequenceState::Render(double pos) {
  // A callback that completes its own sequence must not re-enter the walk it is called from.
  if (rendering_) return;
  rendering_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{rendering_};

  // A timeline without length has two states, before the start and at 0. It bypasses Span, which
  // divides by duration.
  if (duration <= 0) {
    if (pos < 0 && cursorLocal_ >= 0) {
      Backward(BEFORE_START);
      cursorLocal_ = BEFORE_START;
    } else if (pos >= 0 && cursorLocal_ < 0) {
      Forward(BEFORE_START, 0, true);
      cursorLocal_ = 0;
    }
    return;
  }
  long loop;
  double local;
  LoopLocal(pos, loop, local);
  // A frame spanning many loops skips whole pairs of them (same state, same yoyo leg).
  if (loop - cursorLoop_ > 3) cursorLoop_ += (loop - cursorLoop_ - 2) / 2 * 2;
  // From loop 0 to loop 10 the skip above adds 8, so loops 8 and 9 are still walked in full;
  // callbacks in the skipped loops do not run.
  while (cursorLoop_ < loop && !killed) {
    const double end = IsBackwardLoop(cursorLoop_) ? 0.0 : duration;
    Span(cursorLocal_, end, true);
    ++cursorLoop_;
    if (loopType == LoopType::Restart) {
      // Rewinds the children without running timeline callbacks, so that the next pass applies
      // them anew and a callback at 0 runs again.
      Span(end, BEFORE_START, false);
      cursorLocal_ = BEFORE_START;
    } else {
      cursorLocal_ = end;
    }
  }
  // Driven backwards by an outer sequence: undo whole loops.
  while (cursorLoop_ > loop && !killed) {
    const double begin =
        IsBackwardLoop(cursorLoop_) ? duration : (loopType == LoopType::Restart ? BEFORE_START : 0.0);
    Span(cursorLocal_, begin, false);
    --cursorLoop_;
    if (loopType == LoopType::Restart) {
      // Puts the children at the end of the previous loop, where walking back through it has to
      // begin.
      Span(BEFORE_START, duration, false);
      cursorLocal_ = duration;
    } else {
      cursorLocal_ = begin;
    }
  }
  if (killed) return;
  Span(cursorLocal_, local, true);
  cursorLocal_ = local;
}

// Bends the timeline by the sequence's own ease: with duration 4 and InQuad, local 2 becomes 4 *
// 0.25 = 1. The clamp holds overshooting curves on the timeline, and where a curve dips, advancing
// time goes through Backward. Negative times skip the curve, so BEFORE_START stays intact.
void SequenceState::Span(double from, double to, bool fireCallbacks) {
  if (killed) return;
  const bool linear = !customEase && ease == Ease::Linear;
  auto shaped = [&](double x) {
    if (x < 0 || linear) return x;
    return std::clamp(duration * static_cast<double>(EaseAt(static_cast<float>(x / duration))), 0.0, duration);
  };
  const double a = shaped(from), b = shaped(to);
  if (b >= a) {
    Forward(a, b, fireCallbacks);
  } else {
    Backward(b);
  }
}

void SequenceState::Forward(double from, double to, bool fireCallbacks) {
  for (std::size_t i = 0; i < items.size() && !killed; ++i) {
    Item& item = items[i];
    if (item.start > to) break;
    if (!item.tween) {
      // The range excludes from and includes to, so two adjoining forward spans do not run the
      // same callback twice.
      if (fireCallbacks && from < item.start) InvokeGuarded(item.callback, "sequence callback");
      continue;
    }
    if (item.tween->killed) continue;
    // A child starting at 2 with span 1 gets 1 when to is 5; after that the comparison below
    // leaves it alone.
    const double local = std::min(to - item.start, item.span);
    if (item.applied != local) ApplyChild(item, local);
  }
}

void SequenceState::Backward(double to) {
  // Latest first, so that of two tweens on one value the earlier one's state is what remains.
  for (std::size_t i = items.size(); i-- > 0 && !killed;) {
    Item& item = items[i];
    if (!item.tween || item.tween->killed || item.applied == NEVER_APPLIED) continue;
    const double rel = to - item.start;
    const double local = rel < 0 ? BEFORE_START : std::min(rel, item.span);
    if (item.applied != local) ApplyChild(item, local);
  }
}

// Drives the child through Render, not Advance, so its own time scale, pause flag and delay
// counter play no part. A finished child is not killed, because a loop or a rewind may need it
// again.
void SequenceState::ApplyChild(Item& item, double local) {
  const std::shared_ptr<TweenState> keep = item.tween;
  TweenState& child = *keep;
  if (!child.TargetAlive()) {
    child.MarkKilled(false);
    return;
  }
  if (local >= 0 && !child.started) {
    child.Start();
    if (child.killed || killed) return;
  }
  const double before = item.applied;
  item.applied = local;
  if (!child.started) return;
  child.position = std::max(local, 0.0);
  child.completed = local >= item.span;
  child.Render(local);
  if (child.killed || killed) return;
  InvokeGuarded(child.onUpdate, "OnUpdate");
  // Comparing with before limits OnComplete to the step that crosses the end; the child must be
  // rewound before it can complete again.
  if (local >= item.span && before < item.span && !child.killed && !killed) {
    InvokeGuarded(child.onComplete, "OnComplete");
  }
}

}  // namespace detail

// --- handle ----------------------------------------------------------------------------------

namespace {
detail::SequenceState* AsSequence(const std::shared_ptr<detail::TweenState>& state) {
  if (!state || !state->IsSequence()) return nullptr;
  return static_cast<detail::SequenceState*>(state.get());
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = AsSequence(state_)) s->AddTween(s->duration, tween.State());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* s = AsSequence(state_)) s->AddTween(s->lastInsert, tween.State());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (auto* s = AsSequence(state_)) s->AddTween(at, tween.State());
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  auto* s = AsSequence(state_);
  if (!s) return *this;
  const double oldDuration = s->duration;
  // AddTween does the checks but may stretch duration, hence the copy taken above. With an old
  // duration of 3 and a new tween of delay 0.5 and length 1, the others move by 1.5 and the
  // duration becomes 4.5.
  if (!s->AddTween(0, tween.State())) return *this;
  // Accepted at 0: everything else moves later by its delay and length.
  detail::SequenceState::Item item = std::move(s->items.back());
  s->items.pop_back();
  const double span = item.start + item.span;
  for (auto& other : s->items) other.start += span;
  // Placed in front so that the stable sort keeps it ahead of items with an equal start.
  s->items.insert(s->items.begin(), std::move(item));
  s->duration = oldDuration + span;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto* s = AsSequence(state_);
  if (!s) return *this;
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Error("tween", "A sequence interval must be zero or more seconds; it is ignored");
  } else if (s->Editable()) {
    // Only the end moves: no item is stored and lastInsert stays, so Join still refers to the last
    // tween or callback.
    s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(state_)) s->Shift(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = AsSequence(state_)) s->AddCallback(s->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  if (auto* s = AsSequence(state_)) s->AddCallback(at, std::move(callback));
  return *this;
}

}  // namespace engine
