/*
 * Checks the triangle lists generated for the engine's primitives and for models built from them.
 * Vertices come in groups of three, one group per triangle, and carry their own position and
 * normal. The tests derive geometry from the positions and compare it with the stored normals, so
 * that winding, lighting direction and size are checked together. Unit shapes are centred on the
 * origin; a part's matrix then scales, turns and moves them.
 */
#include "frontend/primitive_mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using engine::PrimitiveType;

// Kept by hand: a new primitive type is covered here once it is added to this list.
constexpr PrimitiveType ALL[] = {PrimitiveType::Box,     PrimitiveType::Cylinder, PrimitiveType::Cone,
                                 PrimitiveType::Sphere,  PrimitiveType::Capsule,  PrimitiveType::Wedge,
                                 PrimitiveType::Plane};

TEST(PrimitiveMesh, EveryPrimitiveIsFlatShadedInsideTheUnitCubeWithOutwardNormals) {
  for (PrimitiveType type : ALL) {
    std::vector<frontend::MeshVertex> v;
    frontend::AppendPrimitive(type, glm::mat4(1.f), glm::vec4(1.f), v);
    ASSERT_FALSE(v.empty()) << engine::PrimitiveTypeName(type);
    ASSERT_EQ(v.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both of them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < v.size(); i += 3) {
      const glm::vec3 n = v[i].normal;
      EXPECT_NEAR(glm::length(n), 1.f, 1e-4f) << engine::PrimitiveTypeName(type);
      // One normal per face: the three corners share it, and it is the face's geometric normal.
      EXPECT_EQ(v[i + 1].normal, n);
      EXPECT_EQ(v[i + 2].normal, n);
      // The cross product depends on the order of the corners. Swapping two of them flips it and
      // the dot product below falls to about -1, so this also fixes the winding as
      // counter-clockwise seen from the side the normal points to.
      const glm::vec3 face = glm::normalize(glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position));
      EXPECT_GT(glm::dot(face, n), 0.999f) << engine::PrimitiveTypeName(type) << " triangle " << i / 3;
      for (int k = 0; k < 3; ++k) {
        lo = glm::min(lo, v[i + k].position);
        hi = glm::max(hi, v[i + k].position);
      }
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(lo[a], -0.5f - 1e-5f) << engine::PrimitiveTypeName(type);
      EXPECT_LE(hi[a], 0.5f + 1e-5f) << engine::PrimitiveTypeName(type);
    }
  }
}

TEST(PrimitiveMesh, ClosedSolidsHaveNormalsPointingAwayFromTheirInside) {
  // For the convex solids the centre is inside: every face must look away from it, or lighting
  // would be inverted on that face.
  for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Sphere,
                             PrimitiveType::Capsule}) {
    std::vector<frontend::MeshVertex> v;
    frontend::AppendPrimitive(type, glm::mat4(1.f), glm::vec4(1.f), v);
    for (std::size_t i = 0; i < v.size(); i += 3) {
      // The centre of a unit shape is the origin, so the face's midpoint is also the direction
      // from the centre to the face.
      const glm::vec3 c = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.f;
      EXPECT_GT(glm::dot(v[i].normal, c), 0.f) << engine::PrimitiveTypeName(type) << " triangle " << i / 3;
    }
  }
}

TEST(PrimitiveMesh, APartMatrixMovesScalesAndKeepsNormalsOutward) {
  engine::ModelPart part;
  part.primitive = PrimitiveType::Box;
  part.position = {10, 0, 0};
  part.scale = {4, 1, 1};
  part.rotation = {0, 90, 0};
  const auto v = frontend::BuildModelMesh({"long", {part}});
  // Six faces of two triangles, three vertices each: 6 * 2 * 3 = 36.
  ASSERT_EQ(v.size(), 36u);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& x : v) {
    lo = glm::min(lo, x.position);
    hi = glm::max(hi, x.position);
    // The box sits at x = 10, so its own position is taken off first; measured from the origin,
    // the faces turned back towards it would fail.
    EXPECT_GT(glm::dot(x.normal, x.position - part.position), 0.f);
  }
  // Turned a quarter round Y, the 4-long box lies along Z.
  EXPECT_NEAR(hi.z - lo.z, 4.f, 1e-4f);
  // Shows that the scale comes before the rotation: turned first, the box would be stretched along
  // X instead and measure 4 here.
  EXPECT_NEAR(hi.x - lo.x, 1.f, 1e-4f);
  EXPECT_NEAR((lo.x + hi.x) / 2, 10.f, 1e-4f);
}

TEST(PrimitiveMesh, PlaneFacesUp) {
  std::vector<frontend::MeshVertex> v;
  frontend::AppendPrimitive(PrimitiveType::Plane, glm::mat4(1.f), glm::vec4(1.f), v);
  // Two triangles, one side only.
  ASSERT_EQ(v.size(), 6u);
  for (const auto& x : v) EXPECT_EQ(x.normal, glm::vec3(0, 1, 0));
}

}  // namespace
