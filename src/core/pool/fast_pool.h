#pragma once
// The inactive copies of one template, kept for reuse (last returned, first reused).
//
// Init (run by the initialising constructors): with WarmOnLoad an inactive "<name>_SceneSource"
// copy is kept under the root and every later copy is built inactive (so it wakes only when it
// is first handed out); then PreloadCount copies are built and given back to the cache.
//
// FastInstantiate hands out the newest cached copy, placed at the given pose (local to the parent
// when one is given, else a world pose at the top level), activated and notified; with an empty
// cache it builds a new copy, which is not notified. FastDestroy takes a copy back: beyond a
// non-zero Capacity the copy is destroyed, else it is cached, notified and deactivated (which
// unregisters its ticked components).
//
// The cache keeps weak handles: a copy destroyed while cached is skipped with a warning.
// A copy given back twice is refused with an error instead of being handed out to two owners.
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/pool/pool_item.h"
#include "core/pool/pool_template.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace Kestrel::Core::Runtime {

// The authored fields of a pool (predefined pools of a scene are data).
struct FastPoolSettings {
  PoolTemplate sourceTemplate;
  int capacity = 0;  // most copies kept in the cache; 0: no limit
  int preloadCount = 0;
  PoolItemNotificationType notificationType = PoolItemNotificationType::None;
  bool warmOnLoad = true;
  bool parentOnCache = false;
  bool useCustomID = false;
  int customID = -1;
};

class FastPool {
 public:
  static constexpr const char* SCENE_SOURCE_SUFFIX = "_SceneSource";

  // Configured but not initialised: call Init.
  explicit FastPool(FastPoolSettings settings);
  // Initialised at once under root (which may be null).
  FastPool(const PoolTemplate& tmpl, engine::Transform* root, bool warmOnLoad, int preloadCount, int capacity);
  FastPool(int id, const PoolTemplate& tmpl, engine::Transform* root, bool warmOnLoad, int preloadCount, int capacity);
  FastPool(const FastPool&) = delete;
  FastPool& operator=(const FastPool&) = delete;

  void Init(engine::Transform* root);

  int ID() const { return id_; }
  bool IsValid() const { return isValid_; }
  const PoolTemplate& Template() const { return settings_.sourceTemplate; }
  const std::string& Name() const { return settings_.sourceTemplate.Name(); }
  // The inactive copy kept in the scene after warming; null without warming.
  engine::GameObject* SceneSource() const { return sceneSource_.Get(); }
  int Capacity() const { return settings_.capacity; }
  void SetCapacity(int capacity) { settings_.capacity = capacity; }
  int PreloadCount() const { return settings_.preloadCount; }
  PoolItemNotificationType NotificationType() const { return settings_.notificationType; }
  void SetNotificationType(PoolItemNotificationType type) { settings_.notificationType = type; }
  bool WarmOnLoad() const { return settings_.warmOnLoad; }
  bool ParentOnCache() const { return settings_.parentOnCache; }
  void SetParentOnCache(bool parentOnCache) { settings_.parentOnCache = parentOnCache; }
  bool UseCustomID() const { return settings_.useCustomID; }
  int CustomID() const { return settings_.customID; }
  // Copies in the cache.
  int Cached() const { return cachedInternal_; }

  engine::GameObject* FastInstantiate(const glm::vec3& position, const glm::quat& rotation,
                                      engine::Transform* parent = nullptr);
  // The copy's component T; a copy without one goes back to the cache and the result is null.
  template <class T>
  T* FastInstantiate(const glm::vec3& position, const glm::quat& rotation, engine::Transform* parent = nullptr) {
    engine::GameObject* go = FastInstantiate(position, rotation, parent);
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    ReportMissingComponent(*go);
    FastDestroy(go);
    return nullptr;
  }

  void FastDestroy(engine::GameObject* object);
  template <class T>
    requires std::is_base_of_v<engine::Component, T>
  void FastDestroy(T* component) {
    FastDestroy(component ? &component->GetGameObject() : nullptr);
  }

  // Destroys every cached copy now.
  void ClearCache();
  // The same, one copy at the end of each frame; start it on a component.
  engine::Routine CoClearCache();

 private:
  enum class Notice { Instantiate, Destroy };

  engine::GameObject* BuildCopy(engine::Transform* parent);
  void Notify(engine::GameObject& go, Notice notice);
  void ReportMissingComponent(const engine::GameObject& go) const;

  FastPoolSettings settings_;
  engine::Engine* engine_;
  int id_ = 0;
  bool isValid_ = false;
  int cachedInternal_ = 0;
  std::vector<engine::Handle<engine::GameObject>> cache_;
  engine::Handle<engine::GameObject> sceneSource_;
  engine::Handle<engine::GameObject> parentTransform_;  // the root's object
};

}  // namespace Kestrel::Core::Runtime
