#pragma once
// A track through control points given in world space. The curve is a centripetal Catmull-Rom
// spline: unlike the uniform kind it never overshoots into loops or cusps where authored points are
// unevenly spaced (long straights next to tight corners), and on collinear points it is the
// straight line itself, so a two-point track evaluates exactly linearly.
//
// Percent is a fraction of the track's LENGTH: Evaluate(0.5) is half way along by distance, which
// is what speeds in units per second need. Rebuilding (SetPoints) precomputes a length table, so
// Evaluate is a binary search plus one cubic and costs a few tens of nanoseconds.
//
// An open track ends at its first and last points; a closed one also runs from the last point back
// to the first, and its percents 0 and 1 are the same place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/track/spline_sample.h"
#include "engine/track/spline_trigger.h"

namespace engine {

class SplineComputer : public Component {
 public:
  // Closer consecutive points than this are one point.
  static constexpr double MIN_POINT_SPACING = 1e-4;

  SplineComputer() = default;
  explicit SplineComputer(std::vector<glm::vec3> points, bool closed = false) { SetPoints(std::move(points), closed); }

  // Fewer than two distinct points is an error (the track then evaluates to its one point, or to the
  // origin when empty); repeated points are dropped with a warning; a closed track needs three.
  void SetPoints(std::vector<glm::vec3> points, bool closed = false);
  void SetPoint(std::size_t index, const glm::vec3& point);
  void SetClosed(bool closed) { SetPoints(points_, closed); }
  const std::vector<glm::vec3>& Points() const { return points_; }
  std::size_t PointCount() const { return points_.size(); }
  bool IsClosed() const { return closed_; }

  double Length() const { return length_; }
  // Distance along the track between two percents (absolute, clamped to 0..1).
  double CalculateLength(double from = 0.0, double to = 1.0) const;

  void Evaluate(double percent, SplineSample& out) const;
  SplineSample Evaluate(double percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s;
  }
  glm::vec3 EvaluatePosition(double percent) const;

  // The percent reached by going `distance` from `from` (a negative distance goes the other way);
  // an open track stops at its ends, a closed one wraps.
  double Travel(double from, double distance, SplineDirection direction = SplineDirection::Forward) const;
  // The percent of the track point nearest to `point`.
  double Project(const glm::vec3& point) const;
  void Project(const glm::vec3& point, SplineSample& out) const { Evaluate(Project(point), out); }

  // Open tracks clamp percents to 0..1, closed ones wrap them.
  double ClipPercent(double percent) const;

  // --- triggers ------------------------------------------------------------------------------
  SplineTriggerGroup& AddTriggerGroup(std::string name = {});
  // False (and an error) for a group of another track. Its triggers go with it.
  bool RemoveTriggerGroup(const SplineTriggerGroup* group);
  void RemoveAllTriggerGroups() { groups_.clear(); }
  const std::vector<std::unique_ptr<SplineTriggerGroup>>& TriggerGroups() const { return groups_; }
  SplineTriggerGroup* FindTriggerGroup(std::uint64_t id) const;
  SplineTrigger* FindTrigger(std::uint64_t id) const;

 private:
  friend class SplineTriggerGroup;
  // Cubic of one span in its local parameter u in 0..1: p(u) = ((a u + b) u + c) u + d.
  struct Span {
    glm::dvec3 a, b, c, d;
  };
  void Rebuild();
  glm::dvec3 SpanPosition(std::size_t span, double u) const;
  glm::dvec3 SpanTangent(std::size_t span, double u) const;
  // Span and local parameter at a distance along the track.
  void Locate(double distance, std::size_t& span, double& u) const;

  std::vector<glm::vec3> points_;
  bool closed_ = false;
  std::vector<Span> spans_;
  // Length table: distance along the track at each sample and the sample's global parameter
  // (span index + u), increasing together; positions kept for Project. Between two samples the
  // parameter is a cubic in distance matching the curve's speed at both ends (d param / d distance
  // at the start and end of each step), which keeps percent true to length well below a millimetre.
  std::vector<double> tableDistance_;
  std::vector<double> tableParam_;
  std::vector<double> tableSlopeStart_;
  std::vector<double> tableSlopeEnd_;
  std::vector<glm::vec3> tablePosition_;
  double length_ = 0;

  std::vector<std::unique_ptr<SplineTriggerGroup>> groups_;
  std::uint64_t nextTriggerId_ = 1;
};

}  // namespace engine
