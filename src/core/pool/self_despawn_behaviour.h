#pragma once
// A component of a pooled object that gives its object back to the pool it was spawned from.
// SelfDespawnTickableBehaviour (core/tick) does the same for ticked components.
#include "core/pool/pool_item.h"
#include "engine/component.h"

namespace Kestrel::Core::Runtime {

class SelfDespawnBehaviour : public engine::Component, public ISelfDespawn {
 public:
  void SetPool(FastPool* pool) override { pool_ = pool; }
  FastPool* Pool() const { return pool_; }
  // Back to the pool; an object never spawned from one logs an error and stays as it is.
  void SelfDespawn();

 private:
  FastPool* pool_ = nullptr;
};

}  // namespace Kestrel::Core::Runtime
