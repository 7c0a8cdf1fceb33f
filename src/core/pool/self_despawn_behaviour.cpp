/*
 * Returns the component's own object to the pool stored by SetPool, or logs an error when none was
 * set.
 */
#include "core/pool/self_despawn_behaviour.h"

#include <string>

#include "core/pool/fast_pool.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime {

void SelfDespawnBehaviour::SelfDespawn() {
  if (!pool_) {
    engine::Log::Error("SelfDespawn without a pool: " + GetGameObject().Name());
    return;
  }
  pool_->FastDestroy(&GetGameObject());
}

}  // namespace Kestrel::Core::Runtime
