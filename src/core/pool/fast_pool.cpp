/*
 * Hands out game objects from a stack of weak handles and builds new ones only when the stack runs
 * dry. Init checks the template, fills the cache by passing new copies through FastDestroy and
 * marks the pool valid last; until then FastInstantiate refuses. BuildCopy serves both preloading
 * and an empty cache, and Notify tells a copy's components about reuse and return. The count in
 * cachedInternal_ changes with every push and pop, so it matches the cache size.
 */
#include "core/pool/fast_pool.h"

#include <algorithm>

#include "core/process/wait_utils.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime {

// The current engine is captured here, so one must exist before a pool is constructed; later
// builds and destroys go through this pointer.
FastPool::FastPool(FastPoolSettings settings) : settings_(std::move(settings)), engine_(&engine::Engine::Current()) {}

FastPool::FastPool(const PoolTemplate& tmpl, engine::Transform* root, bool warmOnLoad, int preloadCount, int capacity)
    : FastPool(FastPoolSettings{.sourceTemplate = tmpl,
                                .capacity = capacity,
                                .preloadCount = preloadCount,
                                .warmOnLoad = warmOnLoad}) {
  Init(root);
}

FastPool::FastPool(int id, const PoolTemplate& tmpl, engine::Transform* root, bool warmOnLoad, int preloadCount,
                   int capacity)
    : FastPool(FastPoolSettings{.sourceTemplate = tmpl,
                                .capacity = capacity,
                                .preloadCount = preloadCount,
                                .warmOnLoad = warmOnLoad,
                                .useCustomID = true,
                                .customID = id}) {
  Init(root);
}

void FastPool::Init(engine::Transform* root) {
  const PoolTemplate& tmpl = settings_.sourceTemplate;
  if (!tmpl.CanBuild(*engine_)) {
    engine::Log::Error(tmpl.IsNull() ? std::string("FastPool is created with no template")
                                     : "FastPool is created with no template: \"" + tmpl.Name() +
                                           "\" is not a registered resource");
    isValid_ = false;
    return;
  }
  cachedInternal_ = 0;
  cache_.clear();
  // A negative count would become a huge size_t, so -1 reserves 0, and the preload loop below then
  // runs zero times.
  cache_.reserve(static_cast<std::size_t>(std::max(settings_.preloadCount, 0)));
  parentTransform_.Reset(root ? &root->GetGameObject() : nullptr);
  id_ = settings_.useCustomID ? settings_.customID : tmpl.InstanceId();

  if (settings_.warmOnLoad) {
    // Built under a throw-away inactive holder, so the source never wakes up.
    engine::GameObject& holder = engine_->CreateGameObject("FastPoolHolder");
    holder.SetActive(false);
    engine::GameObject* source = tmpl.Build(*engine_, &holder.GetTransform());
    if (source) {
      source->SetName(tmpl.Name() + SCENE_SOURCE_SUFFIX);
      // Switched off while still under the inactive holder, so that moving it under an active root
      // does not wake it.
      source->SetActive(false);
      source->GetTransform().SetParent(root, false);
      source->GetTransform().SetLocalPosition(glm::vec3(0.f));
      source->GetTransform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    engine_->Destroy(&holder);
    sceneSource_.Reset(source);
    if (!source) {
      engine::Log::Error("FastPool couldn't build the scene source of \"" + tmpl.Name() + "\"");
      // Leaves before isValid_ is set, so a new pool stays invalid and hands out nothing.
      return;
    }
  }

  // Preloaded copies take the normal return path, so capacity and notices apply to them too. With
  // preloadCount 5 and capacity 3, the first three are cached and the last two are destroyed.
  for (int i = 0; i < settings_.preloadCount; ++i) {
    engine::GameObject* copy = BuildCopy(nullptr);
    // A failed build ends preloading, but the pool still becomes valid with the copies it has.
    if (!copy) break;
    FastDestroy(copy);
  }
  isValid_ = true;
}

// With warming the copy comes back inactive, and the caller must activate it once it is placed.
engine::GameObject* FastPool::BuildCopy(engine::Transform* parent) {
  const PoolTemplate& tmpl = settings_.sourceTemplate;
  engine::GameObject* go = nullptr;
  if (settings_.warmOnLoad) {
    // Copies of an inactive source start inactive: build under it, then move out.
    engine::GameObject* source = sceneSource_.Get();
    // A source already marked for destruction counts as lost even if its handle still resolves.
    if (!source || source->IsDestroying()) {
      engine::Log::Error("The pool with the " + tmpl.Name() + " template has lost its scene source");
      return nullptr;
    }
    go = tmpl.Build(*engine_, &source->GetTransform());
    if (go) {
      go->SetActive(false);
      go->GetTransform().SetParent(parent, false);
    }
  } else {
    go = tmpl.Build(*engine_, parent);
  }
  if (!go) engine::Log::Error("The pool with the " + tmpl.Name() + " template couldn't build a copy");
  return go;
}

engine::GameObject* FastPool::FastInstantiate(const glm::vec3& position, const glm::quat& rotation,
                                              engine::Transform* parent) {
  if (!isValid_) {
    engine::Log::Error("Trying to instantiate from an invalid pool of \"" + Name() + "\"");
    return nullptr;
  }
  // Each pass removes one entry, so the loop ends with a usable copy or an empty cache. With A, B
  // and a destroyed C on top, C is dropped with a warning, B is handed out and A stays cached.
  while (!cache_.empty()) {
    engine::GameObject* go = cache_.back().Get();
    cache_.pop_back();
    --cachedInternal_;
    if (!go || go->IsDestroying()) {
      engine::Log::Warning("The pool with the " + Name() +
                           " template found a destroyed object in its cache. Cached items must not be destroyed "
                           "by hand; give them back to the pool instead.");
      continue;
    }
    engine::Transform& t = go->GetTransform();
    // Without a parent the pose is a world pose, so a copy cached under some parent leaves it.
    t.SetParent(parent, false);
    // Set after the parent, because the pose is local to it.
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    // Must come before Notify: Broadcast skips an object that is not active in the hierarchy.
    go->SetActive(true);
    Notify(*go, Notice::Instantiate);
    return go;
  }
  engine::GameObject* go = BuildCopy(parent);
  if (!go) return nullptr;
  go->GetTransform().SetLocalPosition(position);
  go->GetTransform().SetLocalRotation(rotation);
  // Activated only after placing, so the copy first wakes at its requested pose.
  if (settings_.warmOnLoad) go->SetActive(true);
  return go;
}

void FastPool::FastDestroy(engine::GameObject* object) {
  if (!object) {
    engine::Log::Warning("Attempt to destroy a null object");
    return;
  }
  const engine::Handle<engine::GameObject> handle(object);
  // Searches the whole cache, so the cost of a return grows with the number of cached copies.
  if (std::find(cache_.begin(), cache_.end(), handle) != cache_.end()) {
    engine::Log::Error("\"" + object->Name() + "\" was given back to its pool twice; the second return is ignored");
    return;
  }
  // Checked only on a return, so lowering the capacity later does not trim copies already cached.
  // Zero or a negative value means no limit.
  if (settings_.capacity > 0 && static_cast<int>(cache_.size()) >= settings_.capacity) {
    // Out of play at once; the engine frees it at the end of the frame.
    object->SetActive(false);
    engine_->Destroy(object);
    return;
  }
  // Cached before the notice goes out, so a handler that returns the same object again is refused
  // by the search above.
  cache_.push_back(handle);
  ++cachedInternal_;
  if (settings_.parentOnCache) {
    // If the root is null or gone, the copy keeps its current parent.
    if (engine::GameObject* root = parentTransform_.Get()) object->GetTransform().SetParent(&root->GetTransform());
  }
  // Sent before deactivation, so handlers run before the copy is switched off here.
  Notify(*object, Notice::Destroy);
  object->SetActive(false);
}

// Touches only cached copies: those handed out and the scene source stay, and the pool can still
// build new ones.
void FastPool::ClearCache() {
  for (const auto& handle : cache_) {
    if (engine::GameObject* go = handle.Get()) engine_->Destroy(go);
  }
  cache_.clear();
  cachedInternal_ = 0;
}

// The cache is read afresh after each wait, so copies returned meanwhile are destroyed too. The
// pool must outlive the routine, which uses its members on every resume.
engine::Routine FastPool::CoClearCache() {
  while (!cache_.empty()) {
    engine::GameObject* go = cache_.back().Get();
    // Popped before the wait, so FastInstantiate cannot hand out a copy that is already being
    // destroyed.
    cache_.pop_back();
    --cachedInternal_;
    if (go) engine_->Destroy(go);
    co_await WaitUtils::WaitForFrame;
  }
  cachedInternal_ = 0;
}

namespace {

void SendToComponents(engine::GameObject& go, PoolItemNotificationType type, bool instantiate) {
  const auto& components = go.Components();
  // By index: a handler may add components.
  for (std::size_t i = 0; i < components.size(); ++i) {
    engine::Component* c = components[i].get();
    // Components already being destroyed get no notice.
    if (c->IsDestroying()) continue;
    if (type == PoolItemNotificationType::Interface) {
      if (auto* item = dynamic_cast<IFastPoolItem*>(c)) {
        if (instantiate) {
          item->OnFastInstantiate();
        } else {
          item->OnFastDestroy();
        }
      }
    } else if (auto* receiver = dynamic_cast<IPoolMessageReceiver*>(c)) {
      receiver->OnPoolMessage(instantiate ? IPoolMessageReceiver::FAST_INSTANTIATE_MESSAGE
                                          : IPoolMessageReceiver::FAST_DESTROY_MESSAGE);
    }
  }
}

// Goes depth first, an object before its children. An inactive child ends the walk for its whole
// subtree, while its siblings are still visited.
void Broadcast(engine::GameObject& go) {
  if (!go.ActiveInHierarchy()) return;
  SendToComponents(go, PoolItemNotificationType::BroadcastMessage, true);
  const auto& children = go.GetTransform().Children();
  for (std::size_t i = 0; i < children.size(); ++i) Broadcast(children[i]->GetGameObject());
}

}  // namespace

void FastPool::Notify(engine::GameObject& go, Notice notice) {
  const bool instantiate = notice == Notice::Instantiate;
  switch (settings_.notificationType) {
    case PoolItemNotificationType::None:
      return;
    case PoolItemNotificationType::Interface:
    case PoolItemNotificationType::SendMessage:
      // Both types reach only the copy's own components, not its children; they differ in the
      // interface a component must implement.
      SendToComponents(go, settings_.notificationType, instantiate);
      return;
    case PoolItemNotificationType::BroadcastMessage:
      // Reuse only: a copy going back hears nothing.
      if (instantiate) Broadcast(go);
      return;
  }
}

// The typed FastInstantiate calls this just before FastDestroy, while the copy is still out of the
// cache.
void FastPool::ReportMissingComponent(const engine::GameObject& go) const {
  engine::Log::Error("The pool with the " + Name() + " template made \"" + go.Name() +
                     "\", which lacks the component asked for; it went back to the pool");
}

}  // namespace Kestrel::Core::Runtime
