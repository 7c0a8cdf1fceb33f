/*
 * Keeps one registry of pools per engine and hands out raw pointers to them while shared pointers
 * here hold ownership. Awake claims the engine's instance slot and registers the predefined pools,
 * and the static calls then reach the registry through that slot. Lookups and creation both end in
 * CreatePool, which returns a pool already held under the id or passes a new one to Register.
 * Pools leaving the map go through Retire, which hands them to an engine service, so pointers
 * given out earlier stay usable.
 */
#include "core/pool/fast_pool_manager.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime {

namespace {
// Keeps unregistered pools alive until the engine goes (see the header).
struct RetiredPools {
  std::vector<std::shared_ptr<FastPool>> pools;
};
}  // namespace

FastPoolManager::FastPoolManager(std::vector<FastPoolSettings> predefinedPools)
    : predefinedPools_(std::move(predefinedPools)) {}

FastPoolManager* FastPoolManager::Instance() { return engine::Engine::Current().InstanceSlot<FastPoolManager>(); }

FastPoolManager* FastPoolManager::Require() {
  FastPoolManager* instance = Instance();
  if (!instance) engine::Log::Error("There is no FastPoolManager in the scene");
  return instance;
}

void FastPoolManager::Awake() {
  FastPoolManager*& slot = GetEngine().InstanceSlot<FastPoolManager>();
  // A second manager stops before setting isInstance_, so its OnDestroy leaves the first one's
  // slot alone, and its predefined pools are never built.
  if (slot) {
    engine::Log::Error("You cannot have more than one instance of FastPoolManager in the scene!");
    return;
  }
  slot = this;
  isInstance_ = true;
  curTransform_ = &GetTransform();
  for (FastPoolSettings& settings : predefinedPools_) {
    auto pool = std::make_shared<FastPool>(std::move(settings));
    pool->Init(curTransform_);
    if (!pool->IsValid()) continue;
    // The first pool with an id wins. The later one has already run Init, so it is retired rather
    // than freed.
    if (pools_.count(pool->ID())) {
      engine::Log::Error(
          "FastPoolManager has a several pools with the same ID. Please make sure that all your pools have unique IDs");
      Retire(std::move(pool));
      continue;
    }
    pools_.emplace(pool->ID(), std::move(pool));
  }
  // The settings were moved from in the loop and must not be read again.
  predefinedPools_.clear();
}

void FastPoolManager::OnDestroy() {
  if (isInstance_) {
    FastPoolManager*& slot = GetEngine().InstanceSlot<FastPoolManager>();
    if (slot == this) slot = nullptr;
    isInstance_ = false;
  }
  for (auto& [id, pool] : pools_) Retire(std::move(pool));
  pools_.clear();
}

// Shifts ownership to the current engine's service. With no engine left, the parameter is the last
// stop, and the pool is freed here unless something else still shares it.
void FastPoolManager::Retire(std::shared_ptr<FastPool> pool) {
  if (!pool) return;
  if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Service<RetiredPools>().pools.push_back(std::move(pool));
}

FastPool* FastPoolManager::FindPool(int id) const {
  auto it = pools_.find(id);
  return it == pools_.end() ? nullptr : it->second.get();
}

FastPool* FastPoolManager::Register(std::shared_ptr<FastPool> pool) {
  if (!pool->IsValid()) {
    // Not kept: a later call may succeed once the template can be built.
    Retire(std::move(pool));
    return nullptr;
  }
  // Taken before the move below, which leaves the shared pointer empty. Callers have already
  // looked the id up, so emplace finds it free.
  FastPool* raw = pool.get();
  pools_.emplace(pool->ID(), std::move(pool));
  return raw;
}

FastPool* FastPoolManager::CreatePool(const PoolTemplate& tmpl, bool warmOnLoad, int preloadCount, int capacity) {
  if (tmpl.IsNull()) {
    engine::Log::Error("Creating pool with null object");
    return nullptr;
  }
  FastPoolManager* self = Require();
  if (!self) return nullptr;
  // An existing pool comes back as it is: the warm, preload and capacity arguments matter only to
  // the call that creates it.
  if (FastPool* existing = self->FindPool(tmpl.InstanceId())) return existing;
  return self->Register(std::make_shared<FastPool>(tmpl, self->curTransform_, warmOnLoad, preloadCount, capacity));
}

FastPool* FastPoolManager::CreatePool(int id, const PoolTemplate& tmpl, bool warmOnLoad, int preloadCount,
                                      int capacity) {
  if (tmpl.IsNull()) {
    engine::Log::Error("Creating pool with null object");
    return nullptr;
  }
  FastPoolManager* self = Require();
  if (!self) return nullptr;
  if (FastPool* existing = self->FindPool(id)) return existing;
  return self->Register(std::make_shared<FastPool>(id, tmpl, self->curTransform_, warmOnLoad, preloadCount, capacity));
}

FastPool* FastPoolManager::GetPool(const PoolTemplate& tmpl) { return GetPool(tmpl, DEFAULT_PRELOAD_COUNT); }

FastPool* FastPoolManager::GetPool(const PoolTemplate& tmpl, int preloadCount) {
  if (tmpl.IsNull()) {
    engine::Log::Error("Trying to get pool for null object");
    return nullptr;
  }
  return CreatePool(tmpl, true, preloadCount, 0);
}

// Preloads nothing, whereas the template overload without a count asks for DEFAULT_PRELOAD_COUNT
// copies.
FastPool* FastPoolManager::GetPool(int id, const PoolTemplate& tmpl) {
  if (tmpl.IsNull()) {
    engine::Log::Error("Trying to get pool for null object");
    return nullptr;
  }
  return CreatePool(id, tmpl, true, 0, 0);
}

FastPool* FastPoolManager::CreatPoolIfNotExisted(const PoolTemplate& tmpl, bool /*warmOnLoad*/, int preloadCount,
                                                 int capacity) {
  return CreatePool(tmpl, true, preloadCount, capacity);
}

void FastPoolManager::DestroyPool(FastPool* pool) {
  if (!pool) return;
  // Done before the manager lookup, so the cache is cleared even when no manager or registration
  // is left.
  pool->ClearCache();
  FastPoolManager* self = Instance();
  if (!self) return;
  auto it = self->pools_.find(pool->ID());
  // The id alone is not enough: after a pool is destroyed, a new one may be registered under the
  // same id, and destroying the old pointer again must not remove it.
  if (it == self->pools_.end() || it->second.get() != pool) return;
  self->Retire(std::move(it->second));
  self->pools_.erase(it);
}

engine::Routine FastPoolManager::CoDestroyPoolSlowly() {
  std::vector<std::shared_ptr<FastPool>> pools;
  pools.reserve(pools_.size());
  // Clearing spans frames, during which pools_ may change, so the routine walks its own shared
  // copies. Pools registered later are not cleared by this run.
  for (const auto& [id, pool] : pools_) pools.push_back(pool);
  for (const auto& pool : pools) co_await pool->CoClearCache();
}

}  // namespace Kestrel::Core::Runtime
