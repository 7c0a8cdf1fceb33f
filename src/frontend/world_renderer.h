#pragma once
// Draws every enabled ModelRenderer through every rendering camera: one vertex buffer holds all
// models (flat triangles baked in model space), and each model is drawn with one instanced call
// carrying the objects' world matrices and tints, so thousands of parts cost a few draw calls.
// Lighting: one warm directional light, a cool sky ambient and a light distance haze.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/model_asset.h"
#include "frontend/gl.h"
#include "frontend/shader_program.h"

namespace engine { class Engine; }

namespace frontend {

struct WorldLighting {
  glm::vec3 towardsLight{0.45f, 0.85f, -0.35f};
  glm::vec3 lightColor{1.0f, 0.93f, 0.82f};
  glm::vec3 ambientSky{0.52f, 0.56f, 0.66f};
  glm::vec3 ambientGround{0.40f, 0.33f, 0.26f};
  glm::vec4 clearColor{0.62f, 0.80f, 0.93f, 1.f};
  float hazeStart = 40.f;
  float hazeEnd = 120.f;
};

struct WorldStats {
  int instances = 0;
  int drawCalls = 0;
  long triangles = 0;
};

class WorldRenderer {
 public:
  WorldRenderer() = default;
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Builds the meshes of every model of the library; false when the GL side cannot be set up.
  bool Init(const engine::ModelLibrary& models);
  // Clears the viewport (pixels) and draws the world of every rendering camera.
  void Render(engine::Engine& engine, int viewportWidth, int viewportHeight);

  WorldLighting& Lighting() { return lighting_; }
  const WorldStats& LastStats() const { return stats_; }

 private:
  struct Range {
    GLint first = 0;
    GLsizei count = 0;
  };
  struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
    // The inverse transpose of the model's 3x3 part, once per instance rather than once per vertex
    // (the software renderer shades vertices on the CPU).
    glm::mat3 normalMatrix;
  };

  void PointInstances(std::size_t first);

  ShaderProgram program_;
  GLuint vao_ = 0;
  GLuint meshVbo_ = 0;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::unordered_map<std::string, int> modelIndex_;
  std::vector<Range> ranges_;
  std::vector<std::vector<Instance>> buckets_;
  std::vector<Instance> upload_;
  std::unordered_set<std::string> reportedMissing_;
  WorldLighting lighting_;
  WorldStats stats_;
};

}  // namespace frontend
