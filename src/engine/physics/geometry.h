#pragma once
// World-space shapes and the exact tests between them that the physics world is built on:
// overlap of any two shapes, distance from a point or a segment to a shape, closest points and
// ray casts. Everything here is plain math on values; nothing touches objects or the engine.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box in world space, as min and max corners.
struct Bounds {
  glm::vec3 min{0.f};
  glm::vec3 max{0.f};

  static Bounds FromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
    return {center - extents, center + extents};
  }
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  void Encapsulate(const Bounds& o);
  Bounds Translated(const glm::vec3& d) const { return {min + d, max + d}; }
  bool IsFinite() const;
};

enum class ShapeType : unsigned char { Sphere, Capsule, Box };

// One collider's shape in world space. Sphere: center, radius. Capsule: the core segment a..b and
// radius (a == b is a sphere). Box: center, unit axes (columns of `axes`) and half extents.
struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  glm::vec3 center{0.f};
  float radius = 0.f;
  glm::vec3 a{0.f};
  glm::vec3 b{0.f};
  glm::mat3 axes{1.f};
  glm::vec3 halfExtents{0.f};

  static WorldShape Sphere(const glm::vec3& center, float radius);
  static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);
  static WorldShape Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

  Bounds GetBounds() const;
  WorldShape Translated(const glm::vec3& d) const;
  // The smallest dimension through the shape: how far it may move before a thin obstacle could
  // slip between two of its positions.
  float Thickness() const;
};

struct ShapeRayHit {
  float distance = 0.f;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
};

namespace geometry {

glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
// Squared distance between segments p1..q1 and p2..q2.
float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2);
glm::vec3 ClosestPointOnBox(const glm::vec3& p, const WorldShape& box);
// Exact squared distance between a segment and a box (zero when they touch or cross).
float SegmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const WorldShape& box);
bool BoxesOverlap(const WorldShape& x, const WorldShape& y);

// The point of the shape (surface or inside) nearest to p; p itself when p is inside.
glm::vec3 ClosestPoint(const WorldShape& shape, const glm::vec3& p);
// True when the shapes touch or overlap.
bool Overlap(const WorldShape& x, const WorldShape& y);
// Whether the shape, moved by `delta` in a straight line, touches `other` anywhere on the way
// (ending where it is now). Exact for spheres; other shapes are tested at intermediate positions
// no further apart than half their thickness (at most MAX_SWEEP_SAMPLES of them).
inline constexpr int MAX_SWEEP_SAMPLES = 32;
bool SweptOverlap(const WorldShape& moved, const glm::vec3& delta, const WorldShape& other);

// Ray from origin along a unit direction, up to maxDistance. As game engines do, a ray that
// starts inside a shape does not hit it.
bool Raycast(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             ShapeRayHit& hit);

}  // namespace geometry
}  // namespace engine
