#pragma once
// What a navmesh is built from: the map's walkable ground as triangles, and obstacles as boxes or
// upright cylinders. Ground triangles may be wound either way (ground is walked on from above).
// An obstacle blocks its whole footprint however low it is, and the walkable area keeps the
// agent radius away from it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct NavMeshGround {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;  // three per triangle

  void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
  // A convex polygon, fanned into triangles.
  void AddPolygon(std::span<const glm::vec3> points);
  // An axis-aligned rectangle at height y covering [min.x, max.x] x [min.z, max.z].
  void AddRectangle(const glm::vec3& min, const glm::vec3& max);
  std::size_t TriangleCount() const { return indices.size() / 3; }
};

struct NavMeshObstacle {
  enum class Shape : std::uint8_t { Box = 0, Cylinder = 1 };

  Shape shape = Shape::Box;
  glm::vec3 center{0.f};       // box: centre; cylinder: centre of the base
  glm::vec3 halfExtents{0.5f};  // box only
  float yawDegrees = 0;         // box only: rotation about the vertical axis
  float radius = 0.5f;          // cylinder only
  float height = 1.f;           // cylinder only

  static NavMeshObstacle Box(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees = 0);
  static NavMeshObstacle Cylinder(const glm::vec3& baseCenter, float radius, float height);

  // Empty when the obstacle is well formed, otherwise the problem.
  std::string Validate() const;
  // The convex outline on the ground plane grown by `padding` (y of each corner is Bottom()).
  // Cylinders are approximated by `segments` sides drawn around the circle, never inside it.
  std::vector<glm::vec3> Footprint(float padding = 0, int segments = 16) const;
  float Bottom() const;
  float Top() const;
};

}  // namespace engine
