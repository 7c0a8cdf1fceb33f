/*
 * Hands the component's object to FastDestroy of the pool given through SetPool; with no pool set
 * it logs the object's name and returns.
 */
#include "core/tick/self_despawn_tickable_behaviour.h"

#include <string>

#include "core/pool/fast_pool.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime {

void SelfDespawnTickableBehaviour::SelfDespawn() {
  if (!pool) {
    engine::Log::Error("SelfDespawn without a pool: " + GetGameObject().Name());
    return;
  }
  pool->FastDestroy(&GetGameObject());
}

}  // namespace Kestrel::Core::Runtime
