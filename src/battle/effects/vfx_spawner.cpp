/*
 * Takes an effect from the pool of the wired template, places it at the asked point with no parent
 * and gives it the fixed rotation; an empty template or a failed spawn is logged and returns null.
 */
#include "battle/effects/vfx_spawner.h"

#include <string>

#include "battle/effects/vfx.h"
#include "core/pool/fast_pool_extension.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::FastPoolExtension;

Vfx* VfxSpawner::SpawnVfx(glm::vec3 position) {
  if (vfx.IsNull()) {
    engine::Log::Error("VfxSpawner on '" + GetGameObject().Name() + "' has no effect template");
    return nullptr;
  }
  Vfx* effect = FastPoolExtension::Spawn<Vfx>(vfx, position, nullptr, PRELOAD_COUNT);
  if (!effect) {
    engine::Log::Error("VfxSpawner on '" + GetGameObject().Name() + "' could not spawn effect '" + vfx.Name() + "'");
    return nullptr;
  }
  // Set on each spawn, since a returning effect gets only its scale restored, not its rotation.
  effect->GetTransform().SetRotation(engine::QuaternionFromEuler(rotation));
  return effect;
}

Vfx* VfxSpawner::SpawnVfx(const engine::Transform& point) { return SpawnVfx(point.Position()); }
