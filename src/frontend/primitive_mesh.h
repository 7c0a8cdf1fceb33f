#pragma once
// Flat-shaded triangle soup for the model primitives: every triangle carries its own face normal,
// so lighting is per face, the low-poly look. Built once per model on the CPU; the renderer only
// uploads it.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/model_asset.h"

namespace frontend {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
};

// Segments around the round primitives: few, for the faceted look.
constexpr int ROUND_SEGMENTS = 10;

// Appends one unit primitive transformed by `partMatrix`, normals pointing out of the solid.
void AppendPrimitive(engine::PrimitiveType type, const glm::mat4& partMatrix, const glm::vec4& color,
                     std::vector<MeshVertex>& out);
// The matrix of a part (translation, Euler rotation in degrees, scale).
glm::mat4 PartMatrix(const engine::ModelPart& part);
// All parts of a model, in model space.
std::vector<MeshVertex> BuildModelMesh(const engine::ModelAsset& model);

}  // namespace frontend
