/*
 * Turns model parts into world-ready triangles on the CPU. BuildModelMesh takes the parts in
 * order, gets a matrix from PartMatrix and hands both to AppendPrimitive, which picks a shape
 * function. The shape functions list corners in unit space and pass them to Builder, which
 * transforms them, works out the normal and appends to the one output vector. They need not care
 * about winding, but must give Builder a reference point behind each face.
 */
#include "frontend/primitive_mesh.h"

#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/transform.h"

namespace frontend {

namespace {
constexpr float PI = 3.14159265358979f;

// Collects unit-space triangles; each is emitted with its transformed face normal, wound so the
// normal points away from the solid's centre line (primitives are convex or star-shaped about it).
struct Builder {
  // References only: the matrix, colour and output vector must outlive the Builder.
  const glm::mat4& m;
  const glm::vec4& color;
  std::vector<MeshVertex>& out;
  glm::vec3 centre{0.f};

  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    glm::vec3 wa{m * glm::vec4(a, 1.f)}, wb{m * glm::vec4(b, 1.f)}, wc{m * glm::vec4(c, 1.f)};
    const glm::vec3 wi{m * glm::vec4(inside, 1.f)};
    // The normal is taken from the transformed corners, so uneven scaling cannot skew it and no
    // separate normal matrix is needed.
    glm::vec3 n = glm::cross(wb - wa, wc - wa);
    const float len = glm::length(n);
    // Skips triangles that have collapsed to a line or point, for example under a zero scale;
    // dividing by their length would give invalid normals.
    if (len < 1e-12f) return;
    n /= len;
    // A negative dot product means the normal points towards the inside point. Swapping two
    // corners reverses the winding together with the normal, so the two still agree, even under a
    // mirroring scale.
    if (glm::dot(n, (wa + wb + wc) / 3.f - wi) < 0) {
      n = -n;
      std::swap(wb, wc);
    }
    out.push_back({wa, n, color});
    out.push_back({wb, n, color});
    out.push_back({wc, n, color});
  }
  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c) { Tri(a, b, c, centre); }
  // Corners must follow the outline in order, since the split runs along a-c; a crossed order
  // would give overlapping triangles.
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
    Tri(a, b, c, inside);
    Tri(a, c, d, inside);
  }
};

glm::vec3 Ring(int i, float radius, float y) {
  // With 10 segments, i = 5 gives t = PI and the point (-radius, y, 0). Passing i = 10 comes back
  // to the start, which closes the ring.
  const float t = 2 * PI * static_cast<float>(i) / ROUND_SEGMENTS;
  return {radius * std::cos(t), y, radius * std::sin(t)};
}

void Box(Builder& b) {
  const float h = 0.5f;
  const std::array<glm::vec3, 8> v = {glm::vec3{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                      {-h, -h, h},           {h, -h, h},  {h, h, h},  {-h, h, h}};
  // Each row walks round one face's outline, as Quad needs; the direction does not matter because
  // Tri turns the face outwards.
  const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
  for (const auto& f : faces) b.Quad(v[f[0]], v[f[1]], v[f[2]], v[f[3]], {0, 0, 0});
}

void Cylinder(Builder& b, float topRadius) {
  for (int i = 0; i < ROUND_SEGMENTS; ++i) {
    const glm::vec3 b0 = Ring(i, 0.5f, -0.5f), b1 = Ring(i + 1, 0.5f, -0.5f);
    const glm::vec3 t0 = Ring(i, topRadius, 0.5f), t1 = Ring(i + 1, topRadius, 0.5f);
    if (topRadius > 0) {
      b.Quad(b0, b1, t1, t0, {0, 0, 0});
      b.Tri({0, 0.5f, 0}, t0, t1, {0, 0, 0});
    } else {
      // With a zero top radius the side quad would have two equal corners, so each segment is one
      // triangle to the apex. The inside point sits on the axis, within the cone.
      b.Tri(b0, b1, {0, 0.5f, 0}, {0, -0.2f, 0});
    }
    b.Tri({0, -0.5f, 0}, b0, b1, {0, 0, 0});
  }
}

// A latitude band of a sphere of radius 0.5 centred at (0, cy, 0), from polar angle a0 to a1.
void SphereBand(Builder& b, float cy, float a0, float a1) {
  for (int i = 0; i < ROUND_SEGMENTS; ++i) {
    const float r0 = 0.5f * std::sin(a0), r1 = 0.5f * std::sin(a1);
    const float y0 = cy + 0.5f * std::cos(a0), y1 = cy + 0.5f * std::cos(a1);
    const glm::vec3 p00 = Ring(i, r0, y0), p01 = Ring(i + 1, r0, y0);
    const glm::vec3 p10 = Ring(i, r1, y1), p11 = Ring(i + 1, r1, y1);
    const glm::vec3 c{0, cy, 0};
    // At a pole one ring shrinks to a point, so a single triangle replaces the quad. The test uses
    // a small limit because the sine of the float PI is not exactly 0.
    if (r0 < 1e-6f) {
      b.Tri(p00, p10, p11, c);
    } else if (r1 < 1e-6f) {
      b.Tri(p00, p01, p10, c);
    } else {
      b.Quad(p00, p01, p11, p10, c);
    }
  }
}

void Sphere(Builder& b, float cy, float from, float to, int bands) {
  for (int k = 0; k < bands; ++k) {
    // For the full sphere, 5 bands from 0 to PI cover 36 degrees each. One band's end angle is
    // computed just as the next one's start, so their edges meet.
    const float a0 = from + (to - from) * static_cast<float>(k) / bands;
    const float a1 = from + (to - from) * static_cast<float>(k + 1) / bands;
    SphereBand(b, cy, a0, a1);
  }
}

void Capsule(Builder& b) {
  // Fits the unit cube: a cylinder of height 0.5 between two caps 0.25 high.
  constexpr float R = 0.5f;
  for (int i = 0; i < ROUND_SEGMENTS; ++i) {
    b.Quad(Ring(i, R, -0.25f), Ring(i + 1, R, -0.25f), Ring(i + 1, R, 0.25f), Ring(i, R, 0.25f), {0, 0, 0});
  }
  // Each cap measures outwards from the centre of its own base, while writing to the same output
  // as b.
  Builder top{b.m, b.color, b.out, {0, 0.25f, 0}};
  Builder bottom{b.m, b.color, b.out, {0, -0.25f, 0}};
  const int bands = 3;
  for (int k = 0; k < bands; ++k) {
    const float a0 = (PI / 2) * static_cast<float>(k) / bands, a1 = (PI / 2) * static_cast<float>(k + 1) / bands;
    for (int i = 0; i < ROUND_SEGMENTS; ++i) {
      const float r0 = R * std::sin(a0), r1 = R * std::sin(a1);
      // The caps are flattened: radius 0.5 but height 0.25. At k = 0 the top point is at 0.25 +
      // 0.25 = 0.5, the cube's upper face.
      const float h0 = 0.25f * std::cos(a0), h1 = 0.25f * std::cos(a1);
      const glm::vec3 t00 = Ring(i, r0, 0.25f + h0), t01 = Ring(i + 1, r0, 0.25f + h0);
      const glm::vec3 t10 = Ring(i, r1, 0.25f + h1), t11 = Ring(i + 1, r1, 0.25f + h1);
      if (k == 0) top.Tri(t00, t10, t11); else top.Quad(t00, t01, t11, t10, top.centre);
      const glm::vec3 d00 = Ring(i, r0, -0.25f - h0), d01 = Ring(i + 1, r0, -0.25f - h0);
      const glm::vec3 d10 = Ring(i, r1, -0.25f - h1), d11 = Ring(i + 1, r1, -0.25f - h1);
      if (k == 0) bottom.Tri(d00, d10, d11); else bottom.Quad(d00, d01, d11, d10, bottom.centre);
    }
  }
}

void Wedge(Builder& b) {
  // A ramp: full height at +Z, nothing at -Z (a roof, a plough, a ramp).
  const float h = 0.5f;
  // The origin would not do here: it lies on the slope's plane (y = z), so the direction test
  // would give 0. This point is below the slope and inside the solid.
  const glm::vec3 inside{0, -0.25f, 0.15f};
  const glm::vec3 a{-h, -h, -h}, c{h, -h, -h}, d{-h, -h, h}, e{h, -h, h}, f{-h, h, h}, g{h, h, h};
  b.Quad(a, c, e, d, inside);  // bottom
  b.Quad(d, e, g, f, inside);  // back wall
  b.Quad(a, c, g, f, inside);  // slope
  b.Tri(a, d, f, inside);      // sides
  b.Tri(c, e, g, inside);
}

void Plane(Builder& b) {
  const float h = 0.5f;
  // One face only, with a reference point below it so that the normal is +Y before the part's
  // matrix is applied.
  b.Quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, -1, 0});
}
}  // namespace

glm::mat4 PartMatrix(const engine::ModelPart& part) {
  // The product is translation * rotation * scale, so a vertex is scaled first, then turned, then
  // moved; another order would shear the part or move its position.
  glm::mat4 m = glm::translate(glm::mat4(1.f), part.position);
  m *= glm::mat4_cast(engine::QuaternionFromEuler(part.rotation));
  return glm::scale(m, part.scale);
}

void AppendPrimitive(engine::PrimitiveType type, const glm::mat4& partMatrix, const glm::vec4& color,
                     std::vector<MeshVertex>& out) {
  Builder b{partMatrix, color, out};
  switch (type) {
    case engine::PrimitiveType::Box: Box(b); break;
    case engine::PrimitiveType::Cylinder: Cylinder(b, 0.5f); break;
    case engine::PrimitiveType::Cone: Cylinder(b, 0.f); break;
    case engine::PrimitiveType::Sphere: Sphere(b, 0.f, 0.f, PI, 5); break;
    case engine::PrimitiveType::Capsule: Capsule(b); break;
    case engine::PrimitiveType::Wedge: Wedge(b); break;
    case engine::PrimitiveType::Plane: Plane(b); break;
  }
}

std::vector<MeshVertex> BuildModelMesh(const engine::ModelAsset& model) {
  std::vector<MeshVertex> out;
  for (const auto& part : model.parts) AppendPrimitive(part.primitive, PartMatrix(part), part.color, out);
  return out;
}

}  // namespace frontend
