#pragma once
// One Engine holds a whole game world: objects and scenes, time, routines, the log, the random
// generator, the clock, resources, the preference store and the per-engine services (the game's
// singletons live here, so a test that creates a fresh Engine starts from nothing).
//
// A frame (Step), in this order:
//   input hooks -> fixed steps (each: FixedUpdate, then FixedStep hooks such as trigger contacts)
//   -> Update, Update hooks -> routines waiting on time, frames or predicates -> LateUpdate,
//   LateUpdate hooks -> Tween hooks -> Render hooks -> end-of-frame routines, EndOfFrame hooks
//   -> deferred destruction.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/time_scale.h"

namespace engine {

class PrefsStore;

enum class FramePhase { Input, FixedStep, Update, LateUpdate, Tweens, Render, EndOfFrame };

enum class LoadSceneMode { Single, Additive };

struct EngineOptions {
  std::uint64_t seed = Random::DEFAULT_SEED;
  bool consoleLog = true;
  std::unique_ptr<IClock> clock;  // default: SystemClock
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that code without an explicit engine (static Instance accessors, Log::Error)
  // works against: the most recently created one that is still alive.
  static Engine& Current();
  static Engine* CurrentOrNull();
  std::uint64_t Serial() const { return serial_; }

  // --- frame ---------------------------------------------------------------------------------
  // Advances one frame by dt real seconds (clamped to Time::MaximumDeltaTime for game time).
  void Step(float dt);
  // Steps frames of dt until `seconds` of unscaled time have passed.
  void Run(double seconds, float dt = 1.0f / 60.0f);
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  // The only writer of GetTime().TimeScale().
  TimeScale& GetTimeScale() { return timeScale_; }

  using HookId = std::uint64_t;
  HookId AddFrameHook(FramePhase phase, std::function<void()> hook, int order = 0);
  void RemoveFrameHook(HookId id);

  // --- objects -------------------------------------------------------------------------------
  GameObject& CreateGameObject(std::string name, Scene* scene = nullptr);
  GameObject& CreateGameObject(std::string name, Transform& parent);
  // Deferred to the end of the frame; a GameObject takes its children and components with it.
  void Destroy(GameObject* go);
  void Destroy(Component* component);
  // Runs the end-of-frame destruction now (for code between frames, such as tests and loaders).
  void FlushDestroyed();

  // Loaded objects, scene by scene in load order, roots in order, depth first.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& scene : scenes_) {
      for (GameObject* root : scene->RootObjects()) {
        if (root->IsDestroying()) continue;
        root->GetComponentsInChildren<T>(out, includeInactive);
      }
    }
    std::erase_if(out, [](T* t) {
      auto* c = static_cast<Component*>(t);
      return c->IsDestroying() || c->GetGameObject().IsDestroying();
    });
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  GameObject* Find(std::string_view name) const;
  std::size_t LiveObjectCount() const { return liveGameObjects_; }

  // --- scenes --------------------------------------------------------------------------------
  Scene& PersistentScene() { return *scenes_.front(); }
  Scene& ActiveScene() { return *active_; }
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  Scene& CreateScene(std::string name);
  Scene* GetSceneByName(std::string_view name) const;
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  // A scene builder fills a freshly created scene (maps register one per map).
  void RegisterSceneBuilder(std::string name, std::function<void(Scene&)> builder);
  // Single unloads every scene but the persistent one first. Returns null for an unknown name.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the scene's objects at once and removes it.
  void UnloadScene(Scene& scene);
  void DontDestroyOnLoad(GameObject& go);

  // --- services ------------------------------------------------------------------------------
  Log& GetLog() { return *log_; }
  Random& GetRandom() { return random_; }
  IClock& GetClock() { return *clock_; }
  void SetClock(std::unique_ptr<IClock> clock) { clock_ = std::move(clock); }
  Resources& GetResources() { return resources_; }
  RoutineScheduler& Routines() { return routines_; }
  // The preference store; null until the application opens one.
  PrefsStore* Prefs() const { return prefs_.get(); }
  void SetPrefs(std::unique_ptr<PrefsStore> prefs);

  // Per-engine storage of a type's static instance pointer (singletons, managers).
  template <class T>
  T*& InstanceSlot() {
    return reinterpret_cast<T*&>(instanceSlots_[std::type_index(typeid(T))]);
  }
  // A per-engine object created on first use and destroyed with the engine, newest first.
  template <class T>
  T& Service() {
    auto key = std::type_index(typeid(T));
    auto it = serviceIndex_.find(key);
    if (it != serviceIndex_.end()) return *static_cast<T*>(services_[it->second].get());
    auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(holder.get());
    serviceIndex_.emplace(key, services_.size());
    services_.push_back(std::move(holder));
    return *raw;
  }

  // Object table (Handle resolution).
  Object* Resolve(ObjectId id) const;

  // How many times an object's layer was changed so far.
  std::uint64_t LayerChanges() const { return layerChanges_; }
  void NoteLayerChange() { ++layerChanges_; }

 private:
  friend class Object;
  friend class Component;
  friend class GameObject;

  ObjectId Register(Object* o);
  void Unregister(Object* o);
  void AdoptGameObject(std::unique_ptr<GameObject> go);

  // Component lifecycle, driven by GameObject.
  void ComponentActivated(Component& c);    // awake if needed, enable
  void ComponentDeactivated(Component& c);  // disable
  void RunPendingStarts();
  template <FrameHook Which, void (Component::*Hook)()>
  void RunBehaviours();
  void RunHooks(FramePhase phase);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void CompactBehaviours();

  struct Slot {
    Object* object = nullptr;
    std::uint32_t version = 1;
    std::unique_ptr<GameObject> owned;
  };
  struct Hook {
    HookId id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
  };

  std::uint64_t serial_;
  Engine* previous_;
  std::unique_ptr<Log> log_;
  Time time_;
  TimeScale timeScale_;
  Random random_;
  std::unique_ptr<IClock> clock_;
  Resources resources_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveGameObjects_ = 0;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  int nextSceneHandle_ = 0;
  std::unordered_map<std::string, std::function<void(Scene&)>> sceneBuilders_;
  // Enabled components that declare each frame hook, in the order they were enabled.
  std::vector<Component*> behaviours_[FRAME_HOOK_COUNT];
  std::size_t behaviourTombstones_ = 0;
  int iterating_ = 0;
  std::vector<ObjectId> pendingStarts_;
  std::vector<ObjectId> pendingDestroy_;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  RoutineScheduler routines_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unordered_map<std::type_index, void*> instanceSlots_;
  std::unordered_map<std::type_index, std::size_t> serviceIndex_;
  std::vector<std::shared_ptr<void>> services_;
  bool tearingDown_ = false;
  std::uint64_t layerChanges_ = 0;
};

// Shorthands for the object's own engine.
inline void Destroy(GameObject* go) { if (go) go->GetEngine().Destroy(go); }
inline void Destroy(Component* c) { if (c) c->GetEngine().Destroy(c); }

}  // namespace engine
