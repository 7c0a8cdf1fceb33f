/*
 * Places an object on a track at a percent that is either stored or worked out again from a
 * followed object. The setters here store what they accept and then run Place at once, as
 * LateUpdate does each frame. Place picks the track, updates the percent, evaluates the track
 * there and writes the pose to the transform.
 */
#include "engine/track/spline_positioner.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_follower.h"
#include "engine/transform.h"

namespace engine {

void SplinePositioner::SetSpline(SplineComputer* spline) {
  spline_.Reset(spline);
  mismatchReported_ = false;
  UpdatePosition();
}

SplineComputer* SplinePositioner::Spline() const { return spline_.Get(); }

void SplinePositioner::SetFollowTarget(SplineFollower* target) {
  target_.Reset(target);
  mismatchReported_ = false;
  UpdatePosition();
}

SplineFollower* SplinePositioner::FollowTarget() const { return target_.Get(); }

void SplinePositioner::SetDistance(float distance) {
  if (!std::isfinite(distance)) {
    Log::Error("track", "Spline positioner distance is not a number; it is ignored");
    return;
  }
  distance_ = distance;
  UpdatePosition();
}

void SplinePositioner::SetPercent(double percent) {
  if (!std::isfinite(percent)) {
    Log::Error("track", "Spline positioner percent is not a number; it is ignored");
    return;
  }
  const SplineComputer* spline = TrackInUse();
  // With a target on the same track this percent is replaced at once by the one Place derives from
  // the target.
  percent_ = spline ? spline->ClipPercent(percent) : std::clamp(percent, 0.0, 1.0);
  UpdatePosition();
}

SplineComputer* SplinePositioner::TrackInUse() const {
  if (SplineComputer* own = spline_.Get()) return own;
  const SplineFollower* target = target_.Get();
  return target ? target->Spline() : nullptr;
}

void SplinePositioner::Place(bool reportMismatch) {
  SplineComputer* spline = TrackInUse();
  if (!spline) return;
  if (const SplineFollower* target = target_.Get()) {
    if (target->Spline() == spline) {
      // Measured from the target's current percent, not from the last result, so repeated calls do
      // not add up.
      percent_ = spline->Travel(target->Percent(), distance_, SplineDirection::Backward);
      mismatchReported_ = false;
    } else if (reportMismatch && !mismatchReported_) {
      // Holds back further warnings until the tracks agree again or a new track or target is set.
      mismatchReported_ = true;
      Log::Warning("track", "Spline positioner and its follow target are on different tracks; it holds its place");
    }
  }
  if (spline->PointCount() == 0) return;
  spline->Evaluate(percent_, result_);
  Transform& t = GetTransform();
  t.SetPosition(result_.position + result_.right * offset_.x + result_.up * offset_.y);
  t.SetRotation(result_.Rotation());
}

}  // namespace engine
