/*
 * Decides whether a crossed trigger reacts and runs its listeners, and manages the groups that own
 * triggers. A follower's move is tested with Accepts and then handed to Fire, which does not
 * repeat the test. Trigger ids come from a counter on the track, so a reference can hold the
 * track's handle and an id and look the trigger up again at each use.
 */
#include "engine/track/spline_trigger.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log.h"
#include "engine/track/spline_computer.h"

namespace engine {

namespace {
double CheckedPercent(double percent) {
  if (std::isfinite(percent) && percent >= 0.0 && percent <= 1.0) return percent;
  Log::Warning("track", "Spline trigger percent outside 0..1; it is clamped");
  // 1.2 becomes 1 and −0.5 becomes 0, while NaN and both infinities become 0.
  return std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
}
}  // namespace

SplineTrigger::SplineTrigger(SplineTriggerGroup& group, std::uint64_t id, double percent, SplineTriggerType type,
                             bool fireOnce)
    : group_(&group), id_(id), percent_(CheckedPercent(percent)), type_(type), fireOnce_(fireOnce) {}

void SplineTrigger::SetPercent(double percent) { percent_ = CheckedPercent(percent); }

SplineTrigger::ListenerId SplineTrigger::AddListener(Listener listener) {
  // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  const ListenerId id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

bool SplineTrigger::RemoveListener(ListenerId id) {
  return std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }) > 0;
}

bool SplineTrigger::Accepts(int direction) const {
  // Only the sign of direction matters below; 0 sets off no type, not even Double.
  if (!enabled_ || !group_->Enabled() || (fireOnce_ && fired_)) return false;
  switch (type_) {
    case SplineTriggerType::Forward: return direction > 0;
    case SplineTriggerType::Backward: return direction < 0;
    case SplineTriggerType::Double: return direction != 0;
  }
  return false;
}

void SplineTrigger::Fire(SplineFollower& follower) {
  // Set before the listeners run, so a listener that moves the follower back across this trigger
  // finds it already spent.
  if (fireOnce_) fired_ = true;
  // A listener may remove listeners, this trigger or its whole group: run a copy, and keep
  // nothing of `this` after the first call.
  const auto listeners = listeners_;
  // As this is a copy, a listener removed by an earlier one still runs in this round, and one
  // added now waits for the next. An exception is logged and the rest still run.
  for (const auto& [id, fn] : listeners) {
    if (!fn) continue;
    try {
      fn(follower);
    } catch (const std::exception& ex) {
      Log::Error("track", std::string("Exception in spline trigger listener: ") + ex.what());
    } catch (...) {
      Log::Error("track", "Unknown exception in spline trigger listener");
    }
  }
}

SplineTriggerGroup::SplineTriggerGroup(SplineComputer& spline, std::uint64_t id, std::string name)
    : spline_(&spline), id_(id), name_(std::move(name)) {}

SplineTrigger& SplineTriggerGroup::AddTrigger(double percent, SplineTriggerType type, bool fireOnce) {
  // The group owns the trigger through a pointer, so the returned reference stays valid while the
  // list grows, until the trigger is removed.
  triggers_.push_back(std::make_unique<SplineTrigger>(*this, spline_->nextTriggerId_++, percent, type, fireOnce));
  return *triggers_.back();
}

bool SplineTriggerGroup::RemoveTrigger(const SplineTrigger* trigger) {
  // Compares addresses without reading the trigger, so null simply ends in the error.
  auto it = std::find_if(triggers_.begin(), triggers_.end(), [&](const auto& t) { return t.get() == trigger; });
  if (it == triggers_.end()) {
    Log::Error("track", "Trigger is not in this trigger group");
    return false;
  }
  triggers_.erase(it);
  return true;
}

SplineTrigger* SplineTriggerGroup::FindTrigger(std::uint64_t id) const {
  for (const auto& t : triggers_) {
    if (t->Id() == id) return t.get();
  }
  return nullptr;
}

SplineTriggerRef::SplineTriggerRef(const SplineTrigger* trigger) {
  if (!trigger) return;
  spline_.Reset(&trigger->Group().Spline());
  id_ = trigger->Id();
}

// Searches the track on each call and can return null, so test the reference before using its
// arrow operator.
SplineTrigger* SplineTriggerRef::Get() const {
  SplineComputer* spline = spline_.Get();
  return spline ? spline->FindTrigger(id_) : nullptr;
}

SplineTriggerGroupRef::SplineTriggerGroupRef(const SplineTriggerGroup* group) {
  if (!group) return;
  spline_.Reset(&group->Spline());
  id_ = group->Id();
}

SplineTriggerGroup* SplineTriggerGroupRef::Get() const {
  SplineComputer* spline = spline_.Get();
  return spline ? spline->FindTriggerGroup(id_) : nullptr;
}

}  // namespace engine
