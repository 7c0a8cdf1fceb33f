#pragma once
// A ticked component of a pooled object that gives its object back to the pool it came from.
#include "core/pool/pool_item.h"
#include "core/tick/tickable_behaviour.h"

namespace Kestrel::Core::Runtime {

class FastPool;

class SelfDespawnTickableBehaviour : public TickableBehaviour, public ISelfDespawn {
 public:
  void SetPool(FastPool* value) override { pool = value; }
  FastPool* Pool() const { return pool; }
  // Back to the pool (which deactivates the object and so unregisters it from the tick passes);
  // an object never spawned from a pool logs an error and stays as it is.
  void SelfDespawn();

 protected:
  FastPool* pool = nullptr;
};

}  // namespace Kestrel::Core::Runtime
