/*
 * Moves an object along a spline, by percent or by distance, and fires the triggers it passes.
 * Both SetPercent and Move collect crossings from the old position first, then store the new
 * percent, apply the pose and fire last, so listeners see the follower already in place. The
 * pending list crossings_ is shared by these steps and emptied at the start of each new move.
 * Update drives Move once per call while following is on.
 */
#include "engine/track/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_trigger.h"

namespace engine {

SplineFollower::SplineFollower(SplineComputer* spline) : spline_(spline) {}

void SplineFollower::SetSpline(SplineComputer* spline) {
  spline_.Reset(spline);
  if (spline) percent_ = spline->ClipPercent(percent_);
  ApplyPose();
}

SplineComputer* SplineFollower::Spline() const { return spline_.Get(); }

void SplineFollower::SetPercent(double percent, bool checkTriggers) {
  if (!std::isfinite(percent)) {
    Log::Error("track", "Spline follower percent is not a number; it is ignored");
    return;
  }
  SplineComputer* spline = Spline();
  const double target = spline ? spline->ClipPercent(percent) : std::clamp(percent, 0.0, 1.0);
  // The sign comes from the clipped percents alone, so a jump from 0.9 to 0.1 on a closed track
  // counts as backward, not as a short step over the seam.
  const int direction = target > percent_ ? 1 : (target < percent_ ? -1 : 0);
  crossings_.clear();
  if (checkTriggers && useTriggers_ && spline && direction != 0) CollectCrossings(0, direction, percent_, target, false);
  percent_ = target;
  ApplyPose();
  if (!crossings_.empty()) FireCrossings(direction);
}

// Returns the signed distance really covered, which is shorter than asked when Clamp stops it at
// an end. When wrapping on a 100-unit track, 30 units from 0.9 run 0.9 to 1 in pass 0, then 0 to
// 0.2 in pass 1.
double SplineFollower::Move(double distance) {
  SplineComputer* spline = Spline();
  if (!spline) return 0;
  const double length = spline->Length();
  if (length <= 0 || !std::isfinite(distance) || distance == 0) {
    ApplyPose();
    return 0;
  }
  crossings_.clear();
  const int direction = distance > 0 ? 1 : -1;
  double remaining = std::abs(distance) / length;
  double current = percent_;
  double travelled = 0;
  bool includeFrom = false;
  for (int pass = 0;; ++pass) {
    const double end = direction > 0 ? 1.0 : 0.0;
    const double room = std::abs(end - current);
    if (remaining <= room || wrapMode_ == SplineWrapMode::Clamp) {
      const double step = std::min(remaining, room);
      const double to = current + direction * step;
      if (useTriggers_) CollectCrossings(pass, direction, current, to, includeFrom);
      travelled += step;
      current = to;
      break;
    }
    if (useTriggers_) CollectCrossings(pass, direction, current, end, includeFrom);
    travelled += room;
    remaining -= room;
    current = 1.0 - end;
    // After a forward wrap the stretch starts on 0 itself, so a trigger at exactly 0 must count;
    // the usual test leaves out the starting point.
    includeFrom = true;
    // More than a whole lap in one move: the skipped laps cross nothing new.
    if (remaining > 1.0) {
      travelled += std::floor(remaining);
      remaining -= std::floor(remaining);
    }
  }
  percent_ = current;
  ApplyPose();
  if (!crossings_.empty()) FireCrossings(direction);
  return travelled * length * direction;
}

void SplineFollower::CollectCrossings(int pass, int direction, double from, double to, bool includeFrom) {
  const SplineComputer* spline = Spline();
  if (!spline) return;
  std::size_t order = 0;
  for (const auto& group : spline->TriggerGroups()) {
    for (const auto& trigger : group->Triggers()) {
      ++order;
      if (!trigger->Accepts(direction)) continue;
      const double p = trigger->Percent();
      // A trigger is passed once the percent is at or beyond it: forward crosses (from, to],
      // backward (to, from]; the stretch after a forward wrap starts before 0.
      const bool crossed = direction > 0 ? ((includeFrom ? p >= from : p > from) && p <= to) : (p <= from && p > to);
      // Negating the percent for backward moves lets one ascending sort give the order of passing:
      // 0.8 then 0.3 become -0.8 then -0.3.
      if (crossed) crossings_.push_back({pass, direction > 0 ? p : -p, order, trigger->Id()});
    }
  }
}

void SplineFollower::FireCrossings(int direction) {
  // Taken into a local list because a listener may call Move or SetPercent, which would clear and
  // refill crossings_ during this loop.
  std::vector<Crossing> crossings = std::move(crossings_);
  crossings_.clear();
  std::stable_sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.key != b.key) return a.key < b.key;
    return a.order < b.order;
  });
  // Listeners may remove triggers or groups, or unload the track: look every trigger up again.
  const Handle<SplineComputer> spline = spline_;
  for (const Crossing& c : crossings) {
    SplineComputer* s = spline.Get();
    if (!s) break;
    SplineTrigger* trigger = s->FindTrigger(c.trigger);
    // Asked again at firing time, since an earlier listener may have changed what this trigger
    // accepts.
    if (trigger && trigger->Accepts(direction)) trigger->Fire(*this);
  }
}

void SplineFollower::RebuildImmediate() { ApplyPose(); }

void SplineFollower::ApplyPose() {
  SplineComputer* spline = Spline();
  // Without a track or points the transform keeps its last pose.
  if (!spline || spline->PointCount() == 0) return;
  spline->Evaluate(percent_, result_);
  Transform& t = GetTransform();
  t.SetPosition(result_.position);
  t.SetRotation(result_.Rotation());
}

void SplineFollower::Update() {
  if (!follow_) return;
  // Uses scaled time, so a time scale of 0 gives a zero move that only reapplies the pose. A
  // negative speed runs backward.
  Move(static_cast<double>(followSpeed_) * GetEngine().GetTime().DeltaTime());
}

}  // namespace engine
