/*
 * Bakes every model into one static vertex buffer, then each frame gathers the active renderers,
 * sorts them by model and draws each non-empty group with one instanced call per camera. Init
 * builds the program, the meshes and the vertex array, and has to succeed before Render draws more
 * than the clear colour. A model's index from Init is shared by its vertex range and its per-frame
 * bucket, and the buckets are uploaded once in that same order, so the draw loop finds each group
 * by counting instances. All of it, the destructor included, needs the GL context to be current.
 */
#include "frontend/world_renderer.h"

#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/model_renderer.h"
#include "engine/transform.h"
#include "frontend/primitive_mesh.h"

namespace frontend {

namespace {
// A matrix attribute takes one location per column, so iModel fills 3 to 6 and iNormalMatrix 8 to
// 10; these numbers must match PointInstances and Init. The flat outputs give a whole triangle the
// normal and colour of one of its vertices.
const char* VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iTint;
layout(location = 8) in mat3 iNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
flat out vec3 vNormal;
flat out vec4 vColor;
out float vDistance;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vNormal = normalize(iNormalMatrix * aNormal);
  vColor = aColor * iTint;
  vDistance = distance(world.xyz, uCameraPosition);
  gl_Position = uViewProjection * world;
}
)";

// Ambient blends by the normal's height: straight up takes the sky colour, straight down the
// ground colour, sideways half of each. With haze from 40 to 120, a fragment 80 away gets 0.5 *
// 0.6 = 0.3 of the haze colour, and 0.6 is the most it can get. The 0.001 floor avoids dividing by
// zero when start and end are equal.
const char* FRAGMENT = R"(#version 330 core
flat in vec3 vNormal;
flat in vec4 vColor;
in float vDistance;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uHazeColor;
uniform vec2 uHaze;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(vNormal, uTowardsLight), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, vNormal.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse * 0.75);
  float haze = clamp((vDistance - uHaze.x) / max(uHaze.y - uHaze.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uHazeColor, haze * 0.6), vColor.a);
}
)";
}  // namespace

// Needs vao_ and instanceVbo_ bound, because glVertexAttribPointer records the buffer bound at the
// time of the call.
void WorldRenderer::PointInstances(std::size_t first) {
  // GL 3.3 has no base instance: each model's instances are reached by moving the attribute offsets.
  const auto istride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = first * sizeof(Instance);
  for (GLuint col = 0; col < 4; ++col) {
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + sizeof(glm::vec4) * col));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(base + offsetof(Instance, tint)));
  for (GLuint col = 0; col < 3; ++col) {
    glVertexAttribPointer(8 + col, 3, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(base + offsetof(Instance, normalMatrix) + sizeof(glm::vec3) * col));
  }
}

WorldRenderer::~WorldRenderer() {
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (meshVbo_) glDeleteBuffers(1, &meshVbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool WorldRenderer::Init(const engine::ModelLibrary& models) {
  if (!program_.Build("world", VERTEX, FRAGMENT)) return false;
  std::vector<MeshVertex> all;
  for (const auto& [name, model] : models.Models()) {
    const auto mesh = BuildModelMesh(model);
    modelIndex_[name] = static_cast<int>(ranges_.size());
    // Counted in vertices, not bytes, and taken before the append: meshes of 36 and 60 vertices
    // give {0, 36} and {36, 60}.
    ranges_.push_back({static_cast<GLint>(all.size()), static_cast<GLsizei>(mesh.size())});
    all.insert(all.end(), mesh.begin(), mesh.end());
  }
  buckets_.resize(ranges_.size());

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &meshVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshVertex)), all.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));

  glGenBuffers(1, &instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Divisor 1 advances these attributes once per instance, while 0 to 2 advance per vertex.
  for (GLuint a = 3; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  PointInstances(0);
  glBindVertexArray(0);
  return true;
}

void WorldRenderer::Render(engine::Engine& engine, int viewportWidth, int viewportHeight) {
  // Reset before the early return, so a skipped frame reports zeros.
  stats_ = {};
  const auto& c = lighting_.clearColor;
  glViewport(0, 0, viewportWidth, viewportHeight);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!program_.Id() || viewportWidth <= 0 || viewportHeight <= 0) return;

  // clear() keeps each bucket's storage for reuse in later frames.
  for (auto& b : buckets_) b.clear();
  for (engine::ModelRenderer* r : engine.FindObjectsOfType<engine::ModelRenderer>()) {
    if (!r->IsActiveAndEnabled()) continue;
    const auto it = modelIndex_.find(r->Model());
    if (it == modelIndex_.end()) {
      // Once per name: a typo in a prefab should be loud, not a log flood.
      if (reportedMissing_.insert(r->Model()).second) {
        engine::Log::Error("render", "no model named \"" + r->Model() + "\" (object " +
                                         r->GetGameObject().Name() + ")");
      }
      continue;
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 scales
    // the normal's x by 0.5.
    const glm::mat4 model = r->GetTransform().LocalToWorld();
    buckets_[static_cast<std::size_t>(it->second)].push_back(
        {model, r->Tint(), glm::transpose(glm::inverse(glm::mat3(model)))});
    ++stats_.instances;
  }

  upload_.clear();
  for (const auto& b : buckets_) upload_.insert(upload_.end(), b.begin(), b.end());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Grows to twice the need, so 201 instances against room for 200 reallocate to 402 and small
  // rises later cost nothing.
  if (upload_.size() > instanceCapacity_) {
    instanceCapacity_ = upload_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  }
  if (!upload_.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data());
  }

  // glUniform calls act on the program in use, so this comes before them.
  glUseProgram(program_.Id());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The world is left-handed and the view matrix flips it for GL, so winding is not trusted.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const glm::vec3 light = glm::normalize(lighting_.towardsLight);
  glUniform3fv(program_.Uniform("uTowardsLight"), 1, glm::value_ptr(light));
  glUniform3fv(program_.Uniform("uLightColor"), 1, glm::value_ptr(lighting_.lightColor));
  glUniform3fv(program_.Uniform("uAmbientSky"), 1, glm::value_ptr(lighting_.ambientSky));
  glUniform3fv(program_.Uniform("uAmbientGround"), 1, glm::value_ptr(lighting_.ambientGround));
  // Haze takes the clear colour, so distant objects fade towards the background.
  const glm::vec3 haze{c};
  glUniform3fv(program_.Uniform("uHazeColor"), 1, glm::value_ptr(haze));
  glUniform2f(program_.Uniform("uHaze"), lighting_.hazeStart, lighting_.hazeEnd);

  for (engine::Camera* cam : engine::Camera::RenderingCameras(engine)) {
    // Done before the projection matrix is read, so this frame already uses the new size.
    if (cam->PixelWidth() != viewportWidth || cam->PixelHeight() != viewportHeight) {
      cam->SetPixelSize(viewportWidth, viewportHeight);
    }
    // Only depth is cleared between cameras, so a later camera draws over the picture of the
    // earlier ones.
    glClear(GL_DEPTH_BUFFER_BIT);
    const glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    const glm::vec3 eye = cam->GetTransform().Position();
    glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    std::size_t base = 0;
    for (std::size_t m = 0; m < buckets_.size(); ++m) {
      const auto n = static_cast<GLsizei>(buckets_[m].size());
      if (n == 0) continue;
      PointInstances(base);
      glDrawArraysInstanced(GL_TRIANGLES, ranges_[m].first, ranges_[m].count, n);
      // Must follow upload order: buckets of 3, 0 and 2 draw from instances 0 and 3, the empty one
      // adding nothing.
      base += static_cast<std::size_t>(n);
      ++stats_.drawCalls;
      // Summed over cameras, unlike the instance count: 36 vertices and 10 instances add 120 per
      // camera.
      stats_.triangles += static_cast<long>(ranges_[m].count / 3) * n;
    }
  }
  glBindVertexArray(0);
}

}  // namespace frontend
