#pragma once
// Spawns one effect from its pool where a data-wired notification asks (a death, a hit), turned
// to a fixed world rotation.
#include <glm/vec3.hpp>

#include "core/pool/pool_template.h"
#include "engine/component.h"

namespace engine {
class Transform;
}
class Vfx;

class VfxSpawner : public engine::Component {
 public:
  static constexpr int PRELOAD_COUNT = 5;

  Kestrel::Core::Runtime::PoolTemplate vfx;  // a Vfx template
  glm::vec3 rotation{0.f};                   // world Euler angles, degrees

  // The spawned effect, or null (logged) when the template gives none.
  Vfx* SpawnVfx(glm::vec3 position);
  Vfx* SpawnVfx(const engine::Transform& point);
};
