/*
 * Checks the geometry of a track curve laid through a list of points, where percent runs from 0 to
 * 1 as a fraction of arc length. Evaluate turns a percent into a position with its axes, Project
 * turns a world position back into a percent, and Travel turns a distance into a new percent. The
 * tests check these against lengths worked out by hand, on open, bent, closed and unevenly spaced
 * tracks. Bad input is checked through both the resulting track and the messages in the engine
 * log.
 */
#include "engine/track/spline_computer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "track_test_support.h"

using namespace engine;

TEST_F(TrackTest, TwoPointTrackEvaluatesExactlyLinearly) {
  // The straight run a Boss Hunt map builds for 3 wagons, train speed 5 and 60 s.
  const glm::vec3 a{0, 0, 12}, b{0, 0, -312};
  auto& track = MakeTrack({a, b});
  // From z = 12 down to z = -312 is 324 units.
  EXPECT_DOUBLE_EQ(track.Length(), 324.0);
  for (double p : {0.0, 0.01, 0.1, 0.25, 1.0 / 3.0, 0.5, 0.77, 0.999, 1.0}) {
    SCOPED_TRACE(p);
    SplineSample s;
    track.Evaluate(p, s);
    ExpectVec3Near(s.position, a + (b - a) * static_cast<float>(p), 1e-4f);
    ExpectVec3Near(s.forward, {0, 0, -1}, 1e-6f);
    ExpectVec3Near(s.right, {-1, 0, 0}, 1e-6f);  // cross(up, forward)
    ExpectVec3Near(s.up, {0, 1, 0}, 1e-6f);
  }
  // The train is placed where the track passes the world origin.
  EXPECT_NEAR(track.Project({0, 0, 0}), 12.0 / 324.0, 1e-7);
}

TEST_F(TrackTest, PercentIsAFractionOfLengthOnAnLShapedTrack) {
  auto& track = MakeTrack({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {5, 0, 10}, {10, 0, 10}});
  const double length = track.Length();
  EXPECT_GT(length, 20.0);  // through every point, so longer than the polyline
  EXPECT_LT(length, 21.0);

  // Equal steps of percent are equal steps of distance, on the straights and through the corner.
  constexpr int N = 400;
  double chords = 0;
  for (int i = 0; i < N; ++i) {
    // The positions are converted before they are subtracted, so the distance is worked out in
    // double precision.
    const double d = glm::distance(glm::dvec3(track.EvaluatePosition(double(i) / N)),
                                   glm::dvec3(track.EvaluatePosition(double(i + 1) / N)));
    // The length is between 20 and 21, so a step is about 0.05 units and may be off by a
    // thousandth of that.
    EXPECT_NEAR(d, length / N, length / N * 0.001) << "step " << i;
    chords += d;
  }
  EXPECT_NEAR(chords, length, 1e-3);

  // Symmetric about the corner, so half the length is the corner point itself.
  ExpectVec3Near(track.EvaluatePosition(0.5), {0, 0, 10}, 1e-3f);
  // A tenth of the length is about 2 units, still on the first straight leg, where z equals the
  // distance travelled.
  ExpectVec3Near(track.EvaluatePosition(0.1), {0, 0, static_cast<float>(0.1 * length)}, 1e-4f);
  const SplineSample start = track.Evaluate(0.0), end = track.Evaluate(1.0);
  ExpectVec3Near(start.forward, {0, 0, 1});
  ExpectVec3Near(start.right, {1, 0, 0});
  ExpectVec3Near(end.position, {10, 0, 10});
  ExpectVec3Near(end.forward, {1, 0, 0});
  ExpectVec3Near(end.right, {0, 0, -1});
  const SplineSample corner = track.Evaluate(0.5);
  // At the corner the direction is in between the two legs, so the test checks what must hold for
  // any direction: unit length, and a right axis that is horizontal and perpendicular to it.
  EXPECT_NEAR(glm::length(corner.forward), 1.f, 1e-5f);
  EXPECT_NEAR(corner.right.y, 0.f, 1e-6f) << "right stays horizontal";
  EXPECT_NEAR(glm::dot(corner.right, corner.forward), 0.f, 1e-5f);
}

TEST_F(TrackTest, UnevenlySpacedPointsDoNotSkewPercent) {
  // By curve parameter the middle point would sit at 0.5; by length it is at 0.1.
  auto& track = MakeTrack({{0, 0, 0}, {0, 0, 1}, {0, 0, 10}});
  EXPECT_NEAR(track.Length(), 10.0, 1e-6);
  for (double p : {0.05, 0.1, 0.3, 0.5, 0.8}) ExpectVec3Near(track.EvaluatePosition(p), {0, 0, float(10 * p)}, 1e-4f);
}

TEST_F(TrackTest, TravelStopsAtOpenEndsAndWrapsOnClosedTracks) {
  auto& line = MakeTrack({{0, 0, 0}, {0, 0, 10}});
  EXPECT_DOUBLE_EQ(line.Travel(0.5, 2.5), 0.75);
  EXPECT_DOUBLE_EQ(line.Travel(0.5, 2.5, SplineDirection::Backward), 0.25);
  EXPECT_DOUBLE_EQ(line.Travel(0.5, -2.5), 0.25);
  // 0.9 plus 0.5 would be 1.4, so the open end holds it at 1.
  EXPECT_DOUBLE_EQ(line.Travel(0.9, 5), 1.0);
  EXPECT_DOUBLE_EQ(line.Travel(0.1, 5, SplineDirection::Backward), 0.0);
  EXPECT_DOUBLE_EQ(line.CalculateLength(0.2, 0.7), 5.0);

  auto& square = MakeTrack({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
  ASSERT_TRUE(square.IsClosed());
  const double l = square.Length();
  // 0.9 plus 0.2 passes the seam and comes out at 0.1; the line below makes the same trip in
  // reverse.
  EXPECT_NEAR(square.Travel(0.9, 0.2 * l), 0.1, 1e-9);
  EXPECT_NEAR(square.Travel(0.1, 0.2 * l, SplineDirection::Backward), 0.9, 1e-9);
  ExpectVec3Near(square.EvaluatePosition(0.0), square.EvaluatePosition(1.0), 1e-5f);
  // Smooth through the seam: no jump in position or direction.
  const SplineSample before = square.Evaluate(0.9999), after = square.Evaluate(0.0001);
  // The two samples are 0.0002 of the loop apart. On a loop a little over 40 units long that is
  // just over 0.008 units, so even a small gap at the seam would break the limit.
  EXPECT_LT(glm::distance(before.position, after.position), 0.01f);
  EXPECT_GT(glm::dot(before.forward, after.forward), 0.999f);
}

TEST_F(TrackTest, ProjectFindsTheNearestPointOfTheCurve) {
  auto& track = MakeTrack({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {5, 0, 10}, {10, 0, 10}});
  const double l = track.Length();
  // Being 3 units to the side does not matter: the nearest point is at z = 2, two units from the
  // start.
  EXPECT_NEAR(track.Project({3, 0, 2}), 2.0 / l, 1e-5);
  EXPECT_NEAR(track.Project({-4, 7, -3}), 0.0, 1e-9) << "behind the start";
  EXPECT_NEAR(track.Project({15, 0, 10}), 1.0, 1e-9) << "past the end";
  // Off the corner: the projected point is the curve's nearest, closer than any neighbour.
  const glm::vec3 p{3, 0, 7};
  // This point is 3 units from either leg, on the line of symmetry through the corner, so two
  // places on the curve are equally near. Comparing distances accepts either, where one fixed
  // percent would not.
  const double at = track.Project(p);
  const float best = glm::distance(track.EvaluatePosition(at), p);
  for (double d : {-0.01, -0.001, 0.001, 0.01}) EXPECT_GE(glm::distance(track.EvaluatePosition(at + d), p), best - 1e-5f);
}

TEST_F(TrackTest, BadPointsAreReportedAndLeaveASafeTrack) {
  auto& repeated = MakeTrack({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0, 0, 10}});
  // Each end is given twice in a row. Dropping the repeats leaves two points 10 units apart.
  EXPECT_EQ(repeated.PointCount(), 2u);
  EXPECT_DOUBLE_EQ(repeated.Length(), 10.0);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "Spline has repeated points"));

  auto& nan = MakeTrack({{0, 0, 0}, {NAN, 0, 0}, {0, 0, 4}});
  // Only the point with the NaN is dropped; its neighbours still form a track.
  EXPECT_EQ(nan.PointCount(), 2u);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Spline point is not a finite position"));

  auto& single = MakeTrack({{1, 2, 3}});
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Spline needs at least two distinct points"));
  // With one point there is no length to divide by, so any percent evaluates to that point and
  // Project gives 0.
  EXPECT_DOUBLE_EQ(single.Length(), 0.0);
  ExpectVec3Near(single.Evaluate(0.7).position, {1, 2, 3});
  EXPECT_DOUBLE_EQ(single.Project({9, 9, 9}), 0.0);

  auto& empty = MakeTrack({});
  ExpectVec3Near(empty.Evaluate(0.5).position, {0, 0, 0});
  // Without points a distance cannot become a percent, so the start value comes back unchanged.
  EXPECT_DOUBLE_EQ(empty.Travel(0.5, 3), 0.5);

  auto& line = MakeTrack({{0, 0, 0}, {0, 0, 10}});
  // NaN is read as the start of the track, while a number past the end is clamped to it.
  EXPECT_DOUBLE_EQ(line.Evaluate(NAN).percent, 0.0);
  EXPECT_DOUBLE_EQ(line.Evaluate(1.5).percent, 1.0);
  line.SetPoint(7, {1, 1, 1});
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Spline point index out of range"));
  // The rejected index must leave the two existing points as they were.
  EXPECT_DOUBLE_EQ(line.Length(), 10.0);
}
