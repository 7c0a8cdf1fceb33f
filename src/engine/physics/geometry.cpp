/*
 * Implements the overlap, sweep, closest-point and ray tests on world-space shapes. Spheres and
 * capsules are handled as a core point or segment grown by a radius, so their tests come down to
 * comparing a squared distance with a squared radius, while two boxes go through a separating axis
 * test. Overlap picks the routine for a pair of types, SweptOverlap builds on it, and Raycast
 * calls one ray routine per shape type and then fills in the hit. Box code projects onto `axes`
 * without dividing by their length, so these must be unit vectors.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {
// Used at different scales: squared lengths are mostly compared with EPS * EPS, a length of 1e-6,
// but SegmentSegmentDistanceSq compares them with plain EPS, which is a length of 0.001.
constexpr float EPS = 1e-6f;

float LengthSq(const glm::vec3& v) { return glm::dot(v, v); }
}  // namespace

void Bounds::Encapsulate(const Bounds& o) {
  min = glm::min(min, o.min);
  max = glm::max(max, o.max);
}

bool Bounds::IsFinite() const {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(min[i]) || !std::isfinite(max[i])) return false;
  }
  return true;
}

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
  WorldShape s;
  s.type = ShapeType::Sphere;
  s.center = center;
  s.radius = radius;
  // Both ends sit on the centre so that RoundOverlaps can take a sphere as a segment of zero
  // length.
  s.a = s.b = center;
  return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
  WorldShape s;
  s.type = ShapeType::Capsule;
  s.center = (a + b) * 0.5f;
  s.radius = radius;
  s.a = a;
  s.b = b;
  return s;
}

WorldShape WorldShape::Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
  WorldShape s;
  s.type = ShapeType::Box;
  s.center = center;
  // The matrix has unit columns only for a unit quaternion, so the rotation is normalized first.
  s.axes = glm::mat3_cast(glm::normalize(rotation));
  s.halfExtents = glm::abs(halfExtents);
  return s;
}

Bounds WorldShape::GetBounds() const {
  switch (type) {
    case ShapeType::Sphere:
      return Bounds::FromCenterExtents(center, glm::vec3(radius));
    case ShapeType::Capsule:
      return {glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius)};
    case ShapeType::Box: {
      glm::vec3 e{0.f};
      // Sums how far each half edge reaches along the world axes. A box with half extents of 1
      // turned 45 degrees about Z reaches 0.707 + 0.707 = 1.414 on X and Y, and 1 on Z.
      for (int i = 0; i < 3; ++i) e += glm::abs(axes[i]) * halfExtents[i];
      return Bounds::FromCenterExtents(center, e);
    }
  }
  return {};
}

WorldShape WorldShape::Translated(const glm::vec3& d) const {
  WorldShape s = *this;
  // The centre and the segment ends must move together, because capsule tests read a and b while
  // sphere and box tests read center.
  s.center += d;
  s.a += d;
  s.b += d;
  return s;
}

float WorldShape::Thickness() const {
  if (type == ShapeType::Box) return 2.f * std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  return 2.f * radius;
}

namespace geometry {

glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = LengthSq(ab);
  if (len2 < EPS * EPS) return a;
  // Fraction along the segment, held to its ends. From (0,0,0) to (4,0,0), the point (6,1,0) gives
  // 24 / 16 = 1.5, which becomes 1, the end b.
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
  return a + ab * t;
}

float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = LengthSq(d1);
  const float e = LengthSq(d2);
  const float f = glm::dot(d2, r);
  float s = 0.f, t = 0.f;
  if (a <= EPS && e <= EPS) return LengthSq(r);
  if (a <= EPS) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= EPS) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // denom is a * e times the squared sine of the angle between the segments, so the threshold
      // is relative to their lengths. For nearly parallel segments s starts at 0, and the steps
      // below find the matching t and correct s if t leaves its range.
      s = denom > EPS * a * e ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // Moving t to an end of the second segment changes the best point on the first, so s is
      // solved again for that end.
      if (t < 0.f) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1.f) {
        t = 1.f;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  return LengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

glm::vec3 ClosestPointOnBox(const glm::vec3& p, const WorldShape& box) {
  const glm::vec3 d = p - box.center;
  glm::vec3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    // A coordinate already within the half extent is kept, so a point inside the box comes back as
    // itself, up to rounding.
    const float dist = std::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
    q += box.axes[i] * dist;
  }
  return q;
}

float SegmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
  // In the box's frame the squared distance along the segment is a convex, piecewise quadratic
  // function of the segment parameter; its pieces change where the segment crosses a face plane.
  glm::vec3 p0, d;
  for (int i = 0; i < 3; ++i) {
    p0[i] = glm::dot(a - box.center, box.axes[i]);
    d[i] = glm::dot(b - a, box.axes[i]);
  }
  const glm::vec3& h = box.halfExtents;
  // Room for both segment ends plus two face planes on each of three axes: 2 + 6 = 8.
  std::array<float, 8> ts{};
  int n = 0;
  ts[n++] = 0.f;
  ts[n++] = 1.f;
  for (int i = 0; i < 3; ++i) {
    // Along this axis the segment barely moves, so dividing by d[i] would give meaningless
    // crossings.
    if (std::abs(d[i]) < EPS) continue;
    for (float bound : {-h[i], h[i]}) {
      const float t = (bound - p0[i]) / d[i];
      if (t > 0.f && t < 1.f) ts[n++] = t;
    }
  }
  // Sorts the filled entries alone; the unused zeros behind them would otherwise become false
  // breakpoints.
  std::sort(ts.begin(), ts.begin() + n);
  float best = INFINITY;
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = ts[k], t1 = ts[k + 1];
    // No face plane is crossed within a piece, so its midpoint shows which side of each plane the
    // whole piece lies on.
    const float mid = 0.5f * (t0 + t1);
    // f(t) = sum over the axes outside the box of (c + d t)^2.
    float qa = 0.f, qb = 0.f;
    glm::vec3 c{0.f}, dd{0.f};
    for (int i = 0; i < 3; ++i) {
      const float v = p0[i] + d[i] * mid;
      if (v > h[i]) {
        c[i] = p0[i] - h[i];
      } else if (v < -h[i]) {
        c[i] = p0[i] + h[i];
      } else {
        continue;
      }
      dd[i] = d[i];
      qa += d[i] * d[i];
      qb += c[i] * d[i];
    }
    // The lowest point of the parabola, kept inside the piece. With half extents of 1 and a
    // segment from (-3,2,0) to (3,2,0), the first piece has qa = 36 and qb = -12, so t = 1/3,
    // where the squared distance is 1. With qa near zero the distance is constant and t0 will do.
    float t = qa > EPS * EPS ? -qb / qa : t0;
    t = std::clamp(t, t0, t1);
    const glm::vec3 e = c + dd * t;
    best = std::min(best, LengthSq(e));
    if (best <= 0.f) return 0.f;
  }
  if (n < 2 || !std::isfinite(best)) return LengthSq(ClosestPointOnBox(a, box) - a);
  return best;
}

bool BoxesOverlap(const WorldShape& x, const WorldShape& y) {
  // Separating axis test: 3 + 3 face normals and 9 edge cross products.
  glm::mat3 r, absR;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(x.axes[i], y.axes[j]);
      // The small margin matters when edges are nearly parallel: their cross product is then close
      // to zero, and rounding could otherwise report a false gap.
      absR[i][j] = std::abs(r[i][j]) + 1e-5f;
    }
  }
  const glm::vec3 tw = y.center - x.center;
  const glm::vec3 t{glm::dot(tw, x.axes[0]), glm::dot(tw, x.axes[1]), glm::dot(tw, x.axes[2])};
  const glm::vec3& ea = x.halfExtents;
  const glm::vec3& eb = y.halfExtents;
  for (int i = 0; i < 3; ++i) {
    // Boxes are apart on an axis when the centre distance exceeds the sum of both reaches: half
    // extents 1 and 1.5 with centres 3 apart give 3 > 2.5.
    const float ra = ea[i];
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float rb = eb[j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // Projects onto the cross product of edge i of x and edge j of y. An edge has no reach along
      // a product it is part of, so just the other two axes of each box count.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

glm::vec3 ClosestPoint(const WorldShape& shape, const glm::vec3& p) {
  switch (shape.type) {
    case ShapeType::Sphere:
    case ShapeType::Capsule: {
      const glm::vec3 core =
          shape.type == ShapeType::Sphere ? shape.center : ClosestPointOnSegment(p, shape.a, shape.b);
      const glm::vec3 d = p - core;
      const float len = glm::length(d);
      // Returning here also covers a point on the core itself, so the division below never sees a
      // zero length.
      if (len <= shape.radius) return p;
      return core + d * (shape.radius / len);
    }
    case ShapeType::Box:
      return ClosestPointOnBox(p, shape);
  }
  return p;
}

namespace {

// A round shape is its core (a point or the segment a..b) grown by a radius.
bool RoundOverlaps(const glm::vec3& a, const glm::vec3& b, float radius, const WorldShape& y) {
  switch (y.type) {
    case ShapeType::Sphere: {
      const float rr = radius + y.radius;
      const glm::vec3 q = ClosestPointOnSegment(y.center, a, b);
      return LengthSq(q - y.center) <= rr * rr;
    }
    case ShapeType::Capsule: {
      const float rr = radius + y.radius;
      return SegmentSegmentDistanceSq(a, b, y.a, y.b) <= rr * rr;
    }
    case ShapeType::Box:
      return SegmentBoxDistanceSq(a, b, y) <= radius * radius;
  }
  return false;
}

}  // namespace

bool Overlap(const WorldShape& x, const WorldShape& y) {
  if (x.type == ShapeType::Sphere && y.type == ShapeType::Sphere) {
    const float rr = x.radius + y.radius;
    return LengthSq(x.center - y.center) <= rr * rr;
  }
  if (x.type == ShapeType::Sphere && y.type == ShapeType::Box) {
    return LengthSq(ClosestPointOnBox(x.center, y) - x.center) <= x.radius * x.radius;
  }
  // RoundOverlaps needs the round shape first, so a box paired with a round shape is swapped on
  // the next line; touching counts as overlap either way round.
  if (x.type != ShapeType::Box) return RoundOverlaps(x.a, x.b, x.radius, y);
  if (y.type != ShapeType::Box) return RoundOverlaps(y.a, y.b, y.radius, x);
  return BoxesOverlap(x, y);
}

bool SweptOverlap(const WorldShape& moved, const glm::vec3& delta, const WorldShape& other) {
  const float dist2 = LengthSq(delta);
  if (dist2 < EPS * EPS) return Overlap(moved, other);
  if (moved.type == ShapeType::Sphere) {
    // `moved` is already at its end position, so the path starts at center - delta. A sphere swept
    // in a straight line fills a capsule, which makes one test exact.
    return RoundOverlaps(moved.center - delta, moved.center, moved.radius, other);
  }
  const float spacing = 0.5f * moved.Thickness();
  const float dist = std::sqrt(dist2);
  // With thickness 1 the spacing is 0.5, so a move of 1.2 gives ceil(2.4) = 3 steps and four
  // positions, both ends included. A shape with almost no thickness takes the maximum instead of
  // dividing by zero.
  int samples = spacing > EPS ? static_cast<int>(std::ceil(dist / spacing)) : MAX_SWEEP_SAMPLES;
  samples = std::clamp(samples, 1, MAX_SWEEP_SAMPLES);
  for (int k = 0; k <= samples; ++k) {
    const float back = 1.f - static_cast<float>(k) / static_cast<float>(samples);
    if (Overlap(moved.Translated(-delta * back), other)) return true;
  }
  return false;
}

namespace {

bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = LengthSq(m) - r * r;
  if (cc <= 0.f) return false;  // starts inside
  if (b > 0.f) return false;
  const float disc = b * b - cc;
  if (disc < 0.f) return false;
  // The nearer root of t^2 + 2bt + cc = 0, which holds for a unit direction. From 5 units in front
  // of a unit sphere, b = -5 and cc = 24, so t = 5 - 1 = 4.
  t = -b - std::sqrt(disc);
  return t >= 0.f;
}

bool RayCapsule(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& t) {
  const float r = s.radius;
  // Tested against the whole capsule, since a ray starting in its middle part is outside both end
  // spheres and would hit one from within.
  if (LengthSq(ClosestPointOnSegment(o, s.a, s.b) - o) <= r * r) return false;  // starts inside
  float best = INFINITY;
  float tc;
  if (RaySphere(s.a, r, o, d, tc)) best = std::min(best, tc);
  if (RaySphere(s.b, r, o, d, tc)) best = std::min(best, tc);
  const glm::vec3 ab = s.b - s.a;
  const float dd = LengthSq(ab);
  if (dd > EPS * EPS) {
    const glm::vec3 m = o - s.a;
    const float md = glm::dot(m, ab);
    const float nd = glm::dot(d, ab);
    // The quadratic for the side cylinder, multiplied by dd so that the axis need not be
    // normalized. qa near zero means the ray runs along the axis, where the end spheres supply the
    // hit.
    const float qa = dd * LengthSq(d) - nd * nd;
    const float qc = dd * (LengthSq(m) - r * r) - md * md;
    const float qb = dd * glm::dot(m, d) - nd * md;
    if (std::abs(qa) > EPS && qc > 0.f) {
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.f) {
        const float tt = (-qb - std::sqrt(disc)) / qa;
        // Position of the hit along a..b as a fraction; outside 0-1 the endless cylinder was hit
        // beyond the capsule's side, and the end spheres decide.
        const float axial = (md + tt * nd) / dd;
        if (tt >= 0.f && axial >= 0.f && axial <= 1.f) best = std::min(best, tt);
      }
    }
  }
  if (!std::isfinite(best)) return false;
  t = best;
  return true;
}

bool RayBox(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& t, int& axis, float& sign) {
  glm::vec3 lo, ld;
  for (int i = 0; i < 3; ++i) {
    lo[i] = glm::dot(o - s.center, s.axes[i]);
    ld[i] = glm::dot(d, s.axes[i]);
  }
  const glm::vec3& h = s.halfExtents;
  if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) return false;  // starts inside
  float tmin = -INFINITY, tmax = INFINITY;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(ld[i]) < EPS) {
      if (std::abs(lo[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - lo[i]) / ld[i];
    float t2 = (h[i] - lo[i]) / ld[i];
    float enterSign = -1.f;  // entering through the -axis face
    if (t1 > t2) {
      std::swap(t1, t2);
      enterSign = 1.f;
    }
    // The ray is inside the box once it has entered all three slabs, so the latest entry gives the
    // distance and the face. With lo.x = -5, ld.x = 1 and half extent 1, it enters X at 4 through
    // the negative face.
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = enterSign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0.f) return false;
  t = tmin;
  return true;
}

}  // namespace

// `hit` is written only on success. The direction must have unit length for t to be a distance
// that can be compared with maxDistance.
bool Raycast(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             ShapeRayHit& hit) {
  float t = 0.f;
  switch (shape.type) {
    case ShapeType::Sphere:
      if (!RaySphere(shape.center, shape.radius, origin, dir, t) || t > maxDistance) return false;
      hit.point = origin + dir * t;
      // A sphere of radius zero has no surface direction, so the normal points back along the ray.
      hit.normal = shape.radius > 0.f ? (hit.point - shape.center) / shape.radius : -dir;
      break;
    case ShapeType::Capsule: {
      if (!RayCapsule(shape, origin, dir, t) || t > maxDistance) return false;
      hit.point = origin + dir * t;
      const glm::vec3 n = hit.point - ClosestPointOnSegment(hit.point, shape.a, shape.b);
      const float len = glm::length(n);
      hit.normal = len > EPS ? n / len : -dir;
      break;
    }
    case ShapeType::Box: {
      int axis = 0;
      float sign = 1.f;
      if (!RayBox(shape, origin, dir, t, axis, sign) || t > maxDistance) return false;
      hit.point = origin + dir * t;
      hit.normal = shape.axes[axis] * sign;
      break;
    }
  }
  hit.distance = t;
  return true;
}

}  // namespace geometry
}  // namespace engine
