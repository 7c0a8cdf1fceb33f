#pragma once
// Keeps its object on a track, either at a fixed percent or at a distance from a SplineFollower.
//
// Distance convention: POSITIVE is BEHIND the followed object (towards lower percents, against the
// track's forward), NEGATIVE is AHEAD. A train's wagons use positive distances
// (headOffset + wagonDistance × n sits n wagons behind the head); its bot slots use i − 1, so slot 0
// at −1 rides one unit ahead of the follower, slot 1 level with it and slot 2 one unit behind.
// An open track stops the positioner at its ends; a closed one wraps.
//
// Offset: x along the track's right axis, y along its up axis. The pose is applied in LateUpdate,
// after every follower has moved in Update, so it is never a frame behind; UpdatePosition applies
// it at once.
//
// Track: its own (SetSpline) or, when it has none, the followed object's. While both are set and
// differ (one of them was just given a new track) it holds its place.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/track/spline_sample.h"

namespace engine {

class SplineComputer;
class SplineFollower;

class SplinePositioner : public Component {
 public:
  SplinePositioner() = default;

  void SetSpline(SplineComputer* spline);
  SplineComputer* Spline() const;
  void SetFollowTarget(SplineFollower* target);
  SplineFollower* FollowTarget() const;

  float Distance() const { return distance_; }
  void SetDistance(float distance);
  const glm::vec2& Offset() const { return offset_; }
  void SetOffset(const glm::vec2& offset) { offset_ = offset; }

  // Without a follow target it stays at this percent; with one this is where it was last put.
  double Percent() const { return percent_; }
  void SetPercent(double percent);
  const SplineSample& Result() const { return result_; }

  // Recomputes the percent from the followed object and places this object now.
  void UpdatePosition() { Place(false); }
  void Awake() override { Place(false); }
  // A track mismatch still there at the end of the frame's updates is reported once.
  void LateUpdate() override { Place(true); }

 private:
  SplineComputer* TrackInUse() const;
  void Place(bool reportMismatch);

  Handle<SplineComputer> spline_;
  Handle<SplineFollower> target_;
  float distance_ = 0;
  glm::vec2 offset_{0.f};
  double percent_ = 0;
  SplineSample result_;
  bool mismatchReported_ = false;
};

}  // namespace engine
