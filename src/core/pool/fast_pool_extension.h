#pragma once
// The one call the game uses to take a copy from a pool: Spawn gets (or creates: warm, no
// capacity limit, preloadCount copies) the template's pool, hands out a copy at the position with
// identity rotation, tells the returned component its pool and returns it. The copy goes back
// with its SelfDespawn.
//
//   Prefab<Zombie> zombiePrefab{"zombie"};            // a resource registered by name
//   Zombie* z = FastPoolExtension::Spawn(zombiePrefab, spawnPoint);
//   Gun* g = FastPoolExtension::Spawn<Gun>("gun_lv3", {0, 0, 0}, &wagon.GetTransform());
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/pool/fast_pool.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/pool_template.h"
#include "engine/component.h"

namespace Kestrel::Core::Runtime {

// A component that can be told its pool (ISelfDespawn, SelfDespawnTickableBehaviour, ...).
template <class T>
concept PoolAware = std::is_base_of_v<engine::Component, T> && requires(T& t, FastPool* pool) { t.SetPool(pool); };

struct FastPoolExtension {
  static constexpr int DEFAULT_PRELOAD_COUNT = 5;

  template <PoolAware T>
  static T* Spawn(const PoolTemplate& tmpl, const glm::vec3& position, engine::Transform* parent = nullptr,
                  int preloadCount = DEFAULT_PRELOAD_COUNT) {
    FastPool* pool = FastPoolManager::GetPool(tmpl, preloadCount);
    if (!pool) return nullptr;
    T* copy = pool->FastInstantiate<T>(position, glm::quat(1.f, 0.f, 0.f, 0.f), parent);
    if (copy) copy->SetPool(pool);
    return copy;
  }

  template <PoolAware T>
  static T* Spawn(const Prefab<T>& prefab, const glm::vec3& position, engine::Transform* parent = nullptr,
                  int preloadCount = DEFAULT_PRELOAD_COUNT) {
    return Spawn<T>(prefab.Template(), position, parent, preloadCount);
  }

  template <PoolAware T>
  static T* Spawn(std::string_view resourceName, const glm::vec3& position, engine::Transform* parent = nullptr,
                  int preloadCount = DEFAULT_PRELOAD_COUNT) {
    return Spawn<T>(PoolTemplate::Resource(std::string(resourceName)), position, parent, preloadCount);
  }
};

}  // namespace Kestrel::Core::Runtime
