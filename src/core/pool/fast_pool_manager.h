#pragma once
// The scene's registry of pools, one per template (or per custom id), all rooted at this
// component's transform. One per scene: a second one logs an error and stays idle.
//
// The static operations work on Instance(); without one they log an error and return null.
// Pools are never freed while the engine lives: a destroyed pool (and every pool of a destroyed
// manager) is only unregistered, so the pool pointer held by a copy still out stays valid and the
// copy can still be given back.
#include <map>
#include <memory>
#include <vector>

#include "core/pool/fast_pool.h"
#include "core/pool/pool_template.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace Kestrel::Core::Runtime {

class FastPoolManager : public engine::Component {
 public:
  static constexpr int DEFAULT_PRELOAD_COUNT = 5;

  explicit FastPoolManager(std::vector<FastPoolSettings> predefinedPools = {});

  static FastPoolManager* Instance();

  // Existing pool of the template's id, else a new one (initialised at once). Null for a null
  // template or one that cannot be built (nothing is registered then).
  static FastPool* CreatePool(const PoolTemplate& tmpl, bool warmOnLoad, int preloadCount, int capacity);
  // The same keyed by a custom id, which the pool then carries.
  static FastPool* CreatePool(int id, const PoolTemplate& tmpl, bool warmOnLoad, int preloadCount, int capacity);
  // Existing pool, or a new warm one with no capacity limit and 5 (or preloadCount) copies.
  static FastPool* GetPool(const PoolTemplate& tmpl);
  static FastPool* GetPool(const PoolTemplate& tmpl, int preloadCount);
  // The pool of a typed prefab, created without preloading.
  template <class T>
  static FastPool* GetPool(const Prefab<T>& prefab) {
    return GetPool(prefab.Template(), 0);
  }
  // The pool of a custom id, created without preloading.
  static FastPool* GetPool(int id, const PoolTemplate& tmpl);
  // Creates when missing; such pools always warm on load, whatever warmOnLoad says.
  static FastPool* CreatPoolIfNotExisted(const PoolTemplate& tmpl, bool warmOnLoad, int preloadCount, int capacity);
  // Clears the pool's cache and unregisters it.
  static void DestroyPool(FastPool* pool);

  // Clears every registered pool's cache, one pool after another, one copy per frame.
  engine::Routine CoDestroyPoolSlowly();

  FastPool* FindPool(int id) const;
  const std::map<int, std::shared_ptr<FastPool>>& Pools() const { return pools_; }
  engine::Transform* CurTransform() const { return curTransform_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static FastPoolManager* Require();
  FastPool* Register(std::shared_ptr<FastPool> pool);
  void Retire(std::shared_ptr<FastPool> pool);

  std::vector<FastPoolSettings> predefinedPools_;
  std::map<int, std::shared_ptr<FastPool>> pools_;  // ordered: slow clearing runs in id order
  engine::Transform* curTransform_ = nullptr;
  bool isInstance_ = false;
};

}  // namespace Kestrel::Core::Runtime
