#pragma once
// Moves its object along a track: every Update (scaled frame time) the percent advances by
// followSpeed × dt units of length, the object is put on the track and turned so that its forward
// axis is the track's forward (a negative speed backs up without turning round).
//
// Triggers: a trigger counts as passed once the percent is at or beyond it, so a move forward from
// a to b crosses those in (a, b] and a move back those in (b, a]; every crossed trigger that accepts
// the direction fires, in the order the follower passes them, after the object has been placed.
// SetPercent is a jump and crosses nothing unless asked to.
//
// At the ends: Clamp (default) stops there; Loop carries on from the other end (on a closed track
// that is seamless, on an open one a jump, and the triggers on both sides are crossed in order).
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/track/spline_sample.h"

namespace engine {

class SplineComputer;
class SplineTrigger;

enum class SplineWrapMode : std::uint8_t { Clamp = 0, Loop = 1 };

class SplineFollower : public Component {
 public:
  SplineFollower() = default;
  explicit SplineFollower(SplineComputer* spline);

  // Keeps the percent and puts the object on the new track at once. Null detaches it.
  void SetSpline(SplineComputer* spline);
  SplineComputer* Spline() const;

  // Units of track length per second of scaled time; negative moves back.
  float FollowSpeed() const { return followSpeed_; }
  void SetFollowSpeed(float speed) { followSpeed_ = speed; }
  // Whether Update moves it.
  bool Follow() const { return follow_; }
  void SetFollow(bool follow) { follow_ = follow; }
  SplineWrapMode WrapMode() const { return wrapMode_; }
  void SetWrapMode(SplineWrapMode mode) { wrapMode_ = mode; }
  // Whether its moves fire track triggers (on by default).
  bool UseTriggers() const { return useTriggers_; }
  void SetUseTriggers(bool use) { useTriggers_ = use; }

  double Percent() const { return percent_; }
  // Jumps there and places the object; with checkTriggers the jump crosses triggers as a move would.
  void SetPercent(double percent, bool checkTriggers = false);
  // Moves by a distance along the track (negative: back), crossing triggers; returns the distance
  // actually travelled (less at a clamped end).
  double Move(double distance);
  // The track sample at the current percent, as last applied.
  const SplineSample& Result() const { return result_; }
  // Evaluates the track at the current percent and places the object there.
  void RebuildImmediate();

  void Awake() override { ApplyPose(); }
  void Update() override;

 private:
  struct Crossing {
    int pass;    // 0 before a wrap, 1 after it
    double key;  // position in the pass, increasing in the order of crossing
    std::size_t order;
    std::uint64_t trigger;
  };
  void CollectCrossings(int pass, int direction, double from, double to, bool includeFrom);
  void FireCrossings(int direction);
  void ApplyPose();

  Handle<SplineComputer> spline_;
  float followSpeed_ = 0;
  bool follow_ = true;
  bool useTriggers_ = true;
  SplineWrapMode wrapMode_ = SplineWrapMode::Clamp;
  double percent_ = 0;
  SplineSample result_;
  std::vector<Crossing> crossings_;
};

}  // namespace engine
