/*
 * Checks navmesh build settings and turns ground shapes and obstacles into the plain geometry a
 * navmesh build takes as input. Ground accumulates: rectangles become polygons, polygons become
 * triangle fans, and each call appends to the same vertex and index lists. Obstacles stay
 * parametric until Footprint turns one into a convex outline at its base. Validation is separate
 * from construction, so Box and Cylinder accept bad numbers and only Validate reports them.
 */
#include "engine/nav/nav_mesh_source.h"

#include <cmath>
#include <numbers>

#include <glm/vec2.hpp>

#include "engine/nav/nav_mesh_build_settings.h"

namespace engine {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// Checks run in order and the first failure is returned. The two cell-count checks at the end
// divide by cellSize and cellHeight, so they must stay below the checks that those are positive.
std::string NavMeshBuildSettings::Validate() const {
  // Comparisons alone would let infinity through, so Finite is tested as well; NaN fails both.
  auto positive = [](float v) { return Finite(v) && v > 0; };
  auto nonNegative = [](float v) { return Finite(v) && v >= 0; };
  if (!positive(cellSize)) return "cellSize must be > 0";
  if (!positive(cellHeight)) return "cellHeight must be > 0";
  if (!nonNegative(agentRadius)) return "agentRadius must be >= 0";
  if (!positive(agentHeight)) return "agentHeight must be > 0";
  if (!nonNegative(agentMaxClimb)) return "agentMaxClimb must be >= 0";
  if (!nonNegative(agentMaxSlope) || agentMaxSlope >= 90) return "agentMaxSlope must be in [0, 90)";
  if (!nonNegative(regionMinSize)) return "regionMinSize must be >= 0";
  if (!nonNegative(regionMergeSize)) return "regionMergeSize must be >= 0";
  if (!nonNegative(edgeMaxLength)) return "edgeMaxLength must be >= 0";
  if (!nonNegative(edgeMaxError)) return "edgeMaxError must be >= 0";
  if (vertsPerPoly < 3 || vertsPerPoly > 6) return "vertsPerPoly must be in [3, 6]";
  if (!nonNegative(detailSampleDistance)) return "detailSampleDistance must be >= 0";
  if (!nonNegative(detailSampleMaxError)) return "detailSampleMaxError must be >= 0";
  if (tileSize != 0 && (tileSize < 16 || tileSize > 1024)) return "tileSize must be 0 or in [16, 1024]";
  // Radius and height are rounded up to whole cells: 0.5 / 0.2 = 2.5 becomes 3 cells, well under
  // the limit.
  if (std::ceil(agentRadius / cellSize) >= 255) return "agentRadius is too large for cellSize";
  if (std::ceil(agentHeight / cellHeight) >= 8000) return "agentHeight is too large for cellHeight";
  return {};
}

void NavMeshGround::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  // Indices are absolute, so base must be read before the new vertices are appended.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavMeshGround::AddPolygon(std::span<const glm::vec3> points) {
  if (points.size() < 3) return;
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), points.begin(), points.end());
  // Every triangle shares the first point: four points with base 10 give (10, 11, 12) and (10, 12,
  // 13). This covers the outline correctly only if it is convex and its points are in order around
  // it.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices.insert(indices.end(), {base, base + i, base + i + 1});
  }
}

void NavMeshGround::AddRectangle(const glm::vec3& min, const glm::vec3& max) {
  // The corners go round the perimeter, as the fan in AddPolygon needs. All four take min.y, so
  // max.y has no effect.
  const glm::vec3 corners[] = {
      {min.x, min.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z}, {max.x, min.y, min.z}};
  AddPolygon(corners);
}

NavMeshObstacle NavMeshObstacle::Box(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees) {
  NavMeshObstacle o;
  o.shape = Shape::Box;
  o.center = center;
  o.halfExtents = halfExtents;
  o.yawDegrees = yawDegrees;
  return o;
}

NavMeshObstacle NavMeshObstacle::Cylinder(const glm::vec3& baseCenter, float radius, float height) {
  NavMeshObstacle o;
  o.shape = Shape::Cylinder;
  o.center = baseCenter;
  o.radius = radius;
  o.height = height;
  return o;
}

// Only the fields of the active shape are checked; the others keep their defaults and are ignored.
std::string NavMeshObstacle::Validate() const {
  if (!Finite(center)) return "centre is not finite";
  if (shape == Shape::Box) {
    if (!Finite(halfExtents) || halfExtents.x <= 0 || halfExtents.y <= 0 || halfExtents.z <= 0) {
      return "box half extents must be > 0";
    }
    if (!Finite(yawDegrees)) return "box yaw is not finite";
  } else {
    if (!Finite(radius) || radius <= 0) return "cylinder radius must be > 0";
    if (!Finite(height) || height <= 0) return "cylinder height must be > 0";
  }
  return {};
}

// A box is centred vertically and a cylinder stands on its centre: a box at y 1 with half height 1
// and a cylinder at y 0 with height 2 both span 0 to 2.
float NavMeshObstacle::Bottom() const { return shape == Shape::Box ? center.y - halfExtents.y : center.y; }
float NavMeshObstacle::Top() const { return shape == Shape::Box ? center.y + halfExtents.y : center.y + height; }

std::vector<glm::vec3> NavMeshObstacle::Footprint(float padding, int segments) const {
  std::vector<glm::vec3> out;
  const float y = Bottom();
  if (shape == Shape::Box) {
    const float yaw = yawDegrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    // Padding is added before the rotation, so each side moves out by exactly that much and the
    // corners stay square.
    const float hx = halfExtents.x + padding, hz = halfExtents.z + padding;
    // Local +Z is forward, as Transform::Forward; yaw turns +Z towards +X.
    const glm::vec2 local[] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
    // Here p.y holds the local z. At yaw 90 (c = 0, s = 1) the local point (0, hz) lands at
    // center.x + hz, which is +Z turned to +X.
    for (const auto& p : local) {
      out.push_back({center.x + p.x * c + p.y * s, y, center.z - p.x * s + p.y * c});
    }
    return out;
  }
  // Fewer than three sides enclose no area, and the division below would fail too: the cosine is
  // about 0 for n = 2 and negative for n = 1.
  const int n = segments < 3 ? 3 : segments;
  // Corners on a circle slightly larger than the cylinder, so the sides never cut into it.
  const float r = (radius + padding) / std::cos(std::numbers::pi_v<float> / static_cast<float>(n));
  for (int i = 0; i < n; ++i) {
    // Angles start at +Z and turn towards +X, so cylinders wind the same way as the box corners
    // above.
    const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({center.x + r * std::sin(a), y, center.z + r * std::cos(a)});
  }
  return out;
}

}  // namespace engine
