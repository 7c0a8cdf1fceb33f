/*
 * Turns control points into cubic spans and a table relating distance along the track to curve
 * parameter, then answers position, orientation, travel and nearest-point queries from them.
 * SetPoints filters the input and calls Rebuild, which derives spans and table together, so both
 * match points_. A query turns its percent into a distance, Locate turns that into a span and
 * local parameter, and the span's cubic gives the position. Fewer than two points leave spans and
 * table empty, so queries test for that before calling Locate. Trigger groups are kept beside the
 * curve and survive a rebuild.
 */
#include "engine/track/spline_computer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/transform.h"

namespace engine {

namespace {
constexpr double CENTRIPETAL_ALPHA = 0.5;
// Length-table resolution: about one sample per TABLE_STEP units of track, within these bounds.
constexpr double TABLE_STEP = 0.25;
// The lower bound keeps short spans accurate and the upper one limits memory: a 1-unit span asks
// for 4 samples and gets 8, a 100-unit span asks for 400 and gets 256.
constexpr int MIN_SAMPLES_PER_SPAN = 8;
constexpr int MAX_SAMPLES_PER_SPAN = 256;
// Each step keeps about 0.618 of the bracket, so 40 steps shrink it to roughly 4e-9 of its first
// width.
constexpr int PROJECT_REFINE_STEPS = 40;

bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

glm::quat SplineSample::Rotation() const { return LookRotation(forward, up); }

void SplineComputer::SetPoints(std::vector<glm::vec3> points, bool closed) {
  std::vector<glm::vec3> clean;
  clean.reserve(points.size());
  bool repeated = false;
  bool invalid = false;
  for (const glm::vec3& p : points) {
    if (!Finite(p)) {
      invalid = true;
      continue;
    }
    // Measured from the last point kept, not the last one given, so a run of tiny steps collapses
    // until one lies far enough away.
    if (!clean.empty() && glm::distance(glm::dvec3(clean.back()), glm::dvec3(p)) < MIN_POINT_SPACING) {
      repeated = true;
      continue;
    }
    clean.push_back(p);
  }
  // A closed track authored with its first point repeated at the end is the usual way to write it.
  if (closed && clean.size() > 1 && glm::distance(glm::dvec3(clean.front()), glm::dvec3(clean.back())) < MIN_POINT_SPACING) {
    // Left in, the repeat would make a closing span of almost no length, and Rebuild divides by
    // the roots of these lengths. A, B, C, A becomes A, B, C.
    clean.pop_back();
  }
  if (invalid) Log::Error("track", "Spline point is not a finite position; it is ignored");
  if (repeated) Log::Warning("track", "Spline has repeated points; the repeats are ignored");
  // Tested after the repeated end point is gone, so A, B, A counts as two points and stays open.
  if (closed && clean.size() < 3) {
    if (clean.size() == 2) Log::Warning("track", "A closed spline needs three distinct points; it is left open");
    closed = false;
  }
  if (!points.empty() && clean.size() < 2) Log::Error("track", "Spline needs at least two distinct points");
  points_ = std::move(clean);
  closed_ = closed;
  Rebuild();
}

// Goes through the full filter of SetPoints: a point moved onto its neighbour, or to a non-finite
// position, is dropped, and the indices after it shift down.
void SplineComputer::SetPoint(std::size_t index, const glm::vec3& point) {
  if (index >= points_.size()) {
    Log::Error("track", "Spline point index out of range");
    return;
  }
  std::vector<glm::vec3> copy = points_;
  copy[index] = point;
  SetPoints(std::move(copy), closed_);
}

void SplineComputer::Rebuild() {
  spans_.clear();
  tableDistance_.clear();
  tableParam_.clear();
  tableSlopeStart_.clear();
  tableSlopeEnd_.clear();
  tablePosition_.clear();
  length_ = 0;
  const auto n = static_cast<long>(points_.size());
  if (n < 2) return;

  // Open ends get a phantom point mirrored through the end point, which makes the end tangent the
  // chord to the neighbour (and a two-point track a straight line).
  auto point = [&](long i) -> glm::dvec3 {
    // The second modulo is needed because % keeps the sign of a negative index: with n = 4, i = -1
    // gives 3, the last point.
    if (closed_) return glm::dvec3(points_[static_cast<std::size_t>(((i % n) + n) % n)]);
    if (i < 0) return 2.0 * glm::dvec3(points_[0]) - glm::dvec3(points_[1]);
    if (i >= n) return 2.0 * glm::dvec3(points_[n - 1]) - glm::dvec3(points_[n - 2]);
    return glm::dvec3(points_[static_cast<std::size_t>(i)]);
  };
  // A closed track has one span more, from the last point back to the first.
  const long spanCount = closed_ ? n : n - 1;
  spans_.reserve(static_cast<std::size_t>(spanCount));
  for (long s = 0; s < spanCount; ++s) {
    const glm::dvec3 p0 = point(s - 1), p1 = point(s), p2 = point(s + 1), p3 = point(s + 2);
    // These roots are used as divisors below. They are not zero because SetPoints enforces a
    // minimum spacing and a phantom end chord is as long as the real one it mirrors.
    const double t01 = std::pow(glm::distance(p0, p1), CENTRIPETAL_ALPHA);
    const double t12 = std::pow(glm::distance(p1, p2), CENTRIPETAL_ALPHA);
    const double t23 = std::pow(glm::distance(p2, p3), CENTRIPETAL_ALPHA);
    // Barry-Goldman tangents of the centripetal parameterisation, scaled to the span's 0..1.
    const glm::dvec3 m1 = (p2 - p1) + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
    const glm::dvec3 m2 = (p2 - p1) + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
    Span span;
    // Hermite form: the cubic is p1 at u = 0 and p2 at u = 1, with slopes m1 and m2 there.
    // Neighbouring spans therefore meet at the shared point.
    span.a = 2.0 * (p1 - p2) + m1 + m2;
    span.b = -3.0 * (p1 - p2) - 2.0 * m1 - m2;
    span.c = m1;
    span.d = p1;
    spans_.push_back(span);
  }

  // Arc length of each table step by 3-point Gauss-Legendre on the tangent's length: exact for
  // straight spans and far finer than the table on curved ones.
  static constexpr double GAUSS_X[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
  static constexpr double GAUSS_W[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  auto arc = [&](std::size_t s, double u0, double u1) {
    const double half = 0.5 * (u1 - u0), mid = 0.5 * (u0 + u1);
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += GAUSS_W[k] * glm::length(SpanTangent(s, mid + half * GAUSS_X[k]));
    return sum * half;
  };
  double distance = 0;
  for (std::size_t s = 0; s < spans_.size(); ++s) {
    // A rough length from four pieces only picks the sample count; a 10-unit span gets about 40
    // samples. The stored distances come from the finer steps below.
    double rough = 0;
    for (int k = 0; k < 4; ++k) rough += arc(s, k / 4.0, (k + 1) / 4.0);
    const int samples = std::clamp(static_cast<int>(std::ceil(rough / TABLE_STEP)), MIN_SAMPLES_PER_SPAN, MAX_SAMPLES_PER_SPAN);
    for (int k = 0; k < samples; ++k) {
      const double u0 = static_cast<double>(k) / samples, u1 = static_cast<double>(k + 1) / samples;
      const double step = arc(s, u0, u1);
      // Average slope of the step, used where the tangent nearly vanishes and 1 / speed would blow
      // up.
      const double linear = step > 0 ? (u1 - u0) / step : 0.0;
      const double speed0 = glm::length(SpanTangent(s, u0)), speed1 = glm::length(SpanTangent(s, u1));
      tableDistance_.push_back(distance);
      tableParam_.push_back(static_cast<double>(s) + u0);
      tableSlopeStart_.push_back(speed0 > 1e-9 ? 1.0 / speed0 : linear);
      tableSlopeEnd_.push_back(speed1 > 1e-9 ? 1.0 / speed1 : linear);
      tablePosition_.push_back(glm::vec3(SpanPosition(s, u0)));
      distance += step;
    }
  }
  // Closing row for the end of the track, so Locate and Project can read row i + 1 of the last
  // step. The slope tables have no such row, as they hold one entry per step.
  tableDistance_.push_back(distance);
  tableParam_.push_back(static_cast<double>(spans_.size()));
  tablePosition_.push_back(glm::vec3(SpanPosition(spans_.size() - 1, 1.0)));
  length_ = distance;
}

glm::dvec3 SplineComputer::SpanPosition(std::size_t s, double u) const {
  const Span& p = spans_[s];
  return ((p.a * u + p.b) * u + p.c) * u + p.d;
}

glm::dvec3 SplineComputer::SpanTangent(std::size_t s, double u) const {
  const Span& p = spans_[s];
  return (3.0 * p.a * u + 2.0 * p.b) * u + p.c;
}

// Finds the last table row at or before the distance, then interpolates the global parameter
// inside that step. Needs a built table, because an empty one would make the row arithmetic
// underflow.
void SplineComputer::Locate(double distance, std::size_t& span, double& u) const {
  const std::size_t last = tableDistance_.size() - 1;
  distance = std::clamp(distance, 0.0, length_);
  auto it = std::upper_bound(tableDistance_.begin(), tableDistance_.end(), distance);
  std::size_t i = it == tableDistance_.begin() ? 0 : static_cast<std::size_t>(it - tableDistance_.begin()) - 1;
  // At the full length the search lands on the closing row, which starts no step, so the last real
  // step is used with t = 1.
  if (i >= last) i = last - 1;
  const double d0 = tableDistance_[i], h = tableDistance_[i + 1] - d0;
  const double p0 = tableParam_[i], p1 = tableParam_[i + 1];
  double param = p0;
  if (h > 0) {
    // Cubic Hermite of the parameter over the step's distance.
    const double t = (distance - d0) / h, t2 = t * t, t3 = t2 * t;
    param = (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * h * tableSlopeStart_[i] + (-2 * t3 + 3 * t2) * p1 +
            (t3 - t2) * h * tableSlopeEnd_[i];
    // The cubic may overshoot slightly; the clamp keeps the parameter inside its own step.
    param = std::clamp(param, p0, p1);
  }
  // The whole part is the span and the rest is u: 2.25 means span 2, u 0.25. At the track's end
  // the parameter equals the span count, and the min turns that into the last span with u = 1.
  span = std::min(static_cast<std::size_t>(param), spans_.size() - 1);
  u = std::clamp(param - static_cast<double>(span), 0.0, 1.0);
}

double SplineComputer::ClipPercent(double percent) const {
  if (!std::isfinite(percent)) return 0.0;
  // Subtracting the floor also wraps negatives: 1.25 becomes 0.25, -0.25 becomes 0.75, and exactly
  // 1 becomes 0.
  if (closed_) return percent - std::floor(percent);
  return std::clamp(percent, 0.0, 1.0);
}

double SplineComputer::CalculateLength(double from, double to) const {
  // Measured directly between the two percents, even on a closed track, never across the seam: 0.9
  // to 0.1 is 0.8 of the length.
  return std::abs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0)) * length_;
}

void SplineComputer::Evaluate(double percent, SplineSample& out) const {
  out.percent = ClipPercent(percent);
  if (spans_.empty()) {
    out.position = points_.empty() ? glm::vec3(0.f) : points_.front();
    out.forward = {0.f, 0.f, 1.f};
    out.right = {1.f, 0.f, 0.f};
    out.up = {0.f, 1.f, 0.f};
    return;
  }
  std::size_t span;
  double u;
  Locate(out.percent * length_, span, u);
  out.position = glm::vec3(SpanPosition(span, u));
  glm::dvec3 tangent = SpanTangent(span, u);
  double len = glm::length(tangent);
  // Where the tangent vanishes it has no direction, so the chord of the span stands in.
  if (len < 1e-12) {
    tangent = SpanPosition(span, 1.0) - SpanPosition(span, 0.0);
    len = glm::length(tangent);
  }
  const glm::vec3 forward = len > 0 ? glm::vec3(tangent / len) : glm::vec3(0.f, 0.f, 1.f);
  // Crossing world up with forward keeps right horizontal, so the frame never banks: forward +Z
  // gives right +X and up +Y.
  glm::vec3 right = glm::cross(glm::vec3(0.f, 1.f, 0.f), forward);
  const float rightLen = glm::length(right);
  // A vertical tangent has no horizontal right; any horizontal axis will do.
  right = rightLen > 1e-6f ? right / rightLen : glm::vec3(1.f, 0.f, 0.f);
  out.forward = forward;
  out.right = right;
  out.up = glm::cross(forward, right);
}

glm::vec3 SplineComputer::EvaluatePosition(double percent) const {
  if (spans_.empty()) return points_.empty() ? glm::vec3(0.f) : points_.front();
  std::size_t span;
  double u;
  Locate(ClipPercent(percent) * length_, span, u);
  return glm::vec3(SpanPosition(span, u));
}

// On a 200-unit track, 40 units forward from 0.9 gives 1.1, which an open track clamps to 1 and a
// closed one wraps to 0.1.
double SplineComputer::Travel(double from, double distance, SplineDirection direction) const {
  if (length_ <= 0 || !std::isfinite(distance)) return ClipPercent(from);
  const double signedDistance = direction == SplineDirection::Forward ? distance : -distance;
  return ClipPercent(ClipPercent(from) + signedDistance / length_);
}

double SplineComputer::Project(const glm::vec3& point) const {
  if (spans_.empty() || length_ <= 0) return 0.0;
  const glm::dvec3 p(point);
  // Nearest chord of the length table, then a golden-section search on the curve around it.
  std::size_t best = 0;
  double bestT = 0, bestD2 = INFINITY;
  for (std::size_t i = 0; i + 1 < tablePosition_.size(); ++i) {
    const glm::dvec3 a(tablePosition_[i]), b(tablePosition_[i + 1]);
    const glm::dvec3 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    const double t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const glm::dvec3 q = a + ab * t;
    const double d2 = glm::dot(p - q, p - q);
    if (d2 < bestD2) {
      bestD2 = d2;
      best = i;
      bestT = t;
    }
  }
  const auto dist2At = [&](double d) {
    const glm::dvec3 q(EvaluatePosition(d / length_));
    return glm::dot(p - q, p - q);
  };
  double estimate = tableDistance_[best] + bestT * (tableDistance_[best + 1] - tableDistance_[best]);
  // The search bracket is the best step plus one step on each side, cut off at the table's ends.
  double lo = tableDistance_[best > 0 ? best - 1 : 0];
  double hi = tableDistance_[std::min(best + 2, tableDistance_.size() - 1)];
  constexpr double INV_PHI = 0.6180339887498949;
  double x1 = hi - INV_PHI * (hi - lo), x2 = lo + INV_PHI * (hi - lo);
  double f1 = dist2At(x1), f2 = dist2At(x2);
  for (int k = 0; k < PROJECT_REFINE_STEPS; ++k) {
    // The smaller side keeps the minimum, and the golden ratio lets one old probe serve again, so
    // each step costs one new evaluation.
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - INV_PHI * (hi - lo);
      f1 = dist2At(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + INV_PHI * (hi - lo);
      f2 = dist2At(x2);
    }
  }
  const double refined = 0.5 * (lo + hi);
  // The chord estimate wins unless the search got nearer, which covers a bracket holding more than
  // one local minimum.
  if (dist2At(refined) < dist2At(estimate)) estimate = refined;
  return ClipPercent(estimate / length_);
}

// --- triggers --------------------------------------------------------------------------------

SplineTriggerGroup& SplineComputer::AddTriggerGroup(std::string name) {
  // Groups are held by unique_ptr, so the returned reference stays valid when the vector grows; it
  // ends when the group is removed.
  groups_.push_back(std::make_unique<SplineTriggerGroup>(*this, nextTriggerId_++, std::move(name)));
  return *groups_.back();
}

bool SplineComputer::RemoveTriggerGroup(const SplineTriggerGroup* group) {
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group; });
  if (it == groups_.end()) {
    Log::Error("track", "Trigger group is not on this spline");
    return false;
  }
  groups_.erase(it);
  return true;
}

SplineTriggerGroup* SplineComputer::FindTriggerGroup(std::uint64_t id) const {
  for (const auto& g : groups_) {
    if (g->Id() == id) return g.get();
  }
  return nullptr;
}

// Returns null for an id no longer on the track, which the follower relies on when a listener has
// removed a trigger.
SplineTrigger* SplineComputer::FindTrigger(std::uint64_t id) const {
  for (const auto& g : groups_) {
    if (SplineTrigger* t = g->FindTrigger(id)) return t;
  }
  return nullptr;
}

}  // namespace engine
