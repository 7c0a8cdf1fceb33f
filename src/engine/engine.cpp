/*
 * Owns the game objects and scenes and drives everything through Step, which runs input, starts,
 * fixed steps, updates, tweens and rendering in a fixed order. Objects are referred to by slot and
 * version, so an id held past its object's death resolves to null. Activation puts a component
 * into per-hook lists and queues its Start; deactivation leaves holes there that are closed
 * between frames. Destroy only marks and queues, and the end of the frame runs the hooks and frees
 * the memory. Game hooks may re-enter the engine at almost any point, which is why lists are
 * swapped, copied or walked by index.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/prefs_store.h"

namespace engine {

namespace {
// Engines nest: each remembers the one it replaced and puts it back when destroyed, so they should
// be destroyed in reverse order of creation.
Engine* g_current = nullptr;
std::uint64_t g_nextSerial = 1;

// Runs game code so that an exception is logged and the engine carries on with the next hook, its
// own bookkeeping intact.
template <class F>
void Guarded(const char* what, const std::string& name, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    Log::Error("engine", std::string("Exception in ") + what + " of '" + name + "': " + ex.what());
  } catch (...) {
    Log::Error("engine", std::string("Unknown exception in ") + what + " of '" + name + "'");
  }
}
}  // namespace

Engine::Engine(EngineOptions options)
    : serial_(g_nextSerial++),
      previous_(g_current),
      log_(std::make_unique<Log>(options.consoleLog)),
      timeScale_(time_, *log_),
      random_(options.seed),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      resources_(*this),
      routines_(*this) {
  g_current = this;
  // The persistent scene must stay first: UnloadScene recognises it by position, and a Single load
  // unloads scenes until only this one is left.
  scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", nextSceneHandle_++));
  scenes_.push_back(std::make_unique<Scene>(*this, "Main", nextSceneHandle_++));
  active_ = scenes_.back().get();
}

Engine::~Engine() {
  // OnDestroy hooks and service destructors that ask for Current() must reach this engine, even if
  // another became current since.
  g_current = this;
  tearingDown_ = true;
  routines_.StopAll();
  // Objects first (their OnDestroy may still use services), newest scene first.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    // A copy, because DestroyNow removes each root from the scene's own list.
    const auto roots = (*it)->RootObjects();
    for (GameObject* go : roots) DestroyNow(*go);
  }
  pendingDestroy_.clear();
  // Stops routines that OnDestroy hooks may have started since the first call.
  routines_.StopAll();
  // Newest first, so a service can still use those created before it. Each is taken out of the
  // vector before its destructor runs.
  while (!services_.empty()) {
    auto last = std::move(services_.back());
    services_.pop_back();
    last.reset();
  }
  serviceIndex_.clear();
  instanceSlots_.clear();
  prefs_.reset();
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "no engine::Engine exists");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::SetPrefs(std::unique_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }

// --- object table --------------------------------------------------------------------------

ObjectId Engine::Register(Object* o) {
  // Reuses the slot freed last before growing the table. Unregister has already raised that slot's
  // version: after slot 3 at version 4 is freed, the next object there gets {3, 5}, and the old id
  // {3, 4} no longer resolves.
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].object = o;
  return ObjectId{index, slots_[index].version};
}

void Engine::Unregister(Object* o) {
  const ObjectId id = o->Id();
  if (id.index >= slots_.size() || slots_[id.index].object != o) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  // Skips 0 when the counter wraps around.
  if (++s.version == 0) s.version = 1;
  freeSlots_.push_back(id.index);
}

Object* Engine::Resolve(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.version == id.version ? s.object : nullptr;
}

void Engine::AdoptGameObject(std::unique_ptr<GameObject> go) {
  // The slot holds the ownership, so the object must already be registered: its id picks the slot.
  Slot& s = slots_[go->Id().index];
  ++liveGameObjects_;
  s.owned = std::move(go);
}

GameObject& Engine::CreateGameObject(std::string name, Scene* scene) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* go = owned.get();
  AdoptGameObject(std::move(owned));
  go->scene_ = scene ? scene : active_;
  go->scene_->AddRoot(go);
  return *go;
}

GameObject& Engine::CreateGameObject(std::string name, Transform& parent) {
  // Starts as a root of the parent's scene, so that both share a scene before SetParent links
  // them.
  GameObject& go = CreateGameObject(std::move(name), parent.GetGameObject().GetScene());
  go.GetTransform().SetParent(&parent, false);
  return go;
}

GameObject* Engine::Find(std::string_view name) const {
  for (const auto& scene : scenes_) {
    // Depth first in scene order. The stack pops from its end, so roots and children are pushed in
    // reverse: with roots A (children B, C) and D, the visit goes A, B, C, D.
    std::vector<GameObject*> stack(scene->RootObjects().rbegin(), scene->RootObjects().rend());
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      // Skipping an object here also skips everything below it.
      if (go->IsDestroying() || !go->ActiveInHierarchy()) continue;
      if (go->Name() == name) return go;
      const auto& ch = go->GetTransform().Children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
  }
  return nullptr;
}

// --- component lifecycle -------------------------------------------------------------------

void Engine::ComponentActivated(Component& c) {
  if (c.destroyed_ || c.IsDestroying()) return;
  GameObject& go = *c.gameObject_;
  if (!c.awoken_) {
    // Set before the call, so an activation from inside Awake does not run it twice.
    c.awoken_ = true;
    Guarded("Awake", go.Name(), [&] { c.Awake(); });
  }
  // Checked after Awake because Awake may have disabled the component, deactivated its object, or
  // already led to a nested activation.
  if (!c.enabled_ || c.enabledCalled_ || !go.ActiveInHierarchy() || c.destroyed_) return;
  // Set before OnEnable, so a deactivation from inside it is still matched by OnDisable.
  c.enabledCalled_ = true;
  for (int h = 0; h < FRAME_HOOK_COUNT; ++h) {
    if (!(c.frameHooks_ & (1u << h))) continue;
    // Remembers its place in each list, so that deactivation needs no search.
    c.hookSlots_[h] = static_cast<std::int32_t>(behaviours_[h].size());
    behaviours_[h].push_back(&c);
  }
  // An id rather than a pointer, since the component may be gone before its Start is due. Toggling
  // it before then can queue it twice; started_ makes the second entry harmless.
  if (!c.started_) pendingStarts_.push_back(c.Id());
  Guarded("OnEnable", go.Name(), [&] { c.OnEnable(); });
}

void Engine::ComponentDeactivated(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  for (int h = 0; h < FRAME_HOOK_COUNT; ++h) {
    if (c.hookSlots_[h] < 0) continue;
    // Leaves a hole instead of erasing: RunBehaviours may be walking this list, and the other
    // components' stored slots must stay right.
    behaviours_[h][static_cast<std::size_t>(c.hookSlots_[h])] = nullptr;
    ++behaviourTombstones_;
    c.hookSlots_[h] = -1;
  }
  routines_.StopOwner(&c);
  Guarded("OnDisable", c.gameObject_->Name(), [&] { c.OnDisable(); });
}

void Engine::RunPendingStarts() {
  // Start may activate more components, so batches are taken until the queue is dry. Swapping
  // keeps new entries out of the vector being walked.
  while (!pendingStarts_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(pendingStarts_);
    for (ObjectId id : batch) {
      auto* c = static_cast<Component*>(Resolve(id));
      // One disabled before its Start is dropped here; enabling it again queues it anew.
      if (!c || c->started_ || !c->enabledCalled_) continue;
      c->started_ = true;
      Guarded("Start", c->gameObject_->Name(), [&] { c->Start(); });
    }
  }
}

template <FrameHook Which, void (Component::*Hook)()>
void Engine::RunBehaviours() {
  ++iterating_;
  std::vector<Component*>& list = behaviours_[static_cast<int>(Which)];
  // The count is fixed up front, so components enabled during the pass wait for a later one.
  // Indexing survives the reallocation their push_back may cause.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Passes over holes, and over components whose Start has not run yet.
    if (!c || !c->started_) continue;
    try {
      (c->*Hook)();
    } catch (const std::exception& ex) {
      Log::Error("engine", "Exception in frame step of '" + c->gameObject_->Name() + "': " + ex.what());
    } catch (...) {
      Log::Error("engine", "Unknown exception in frame step of '" + c->gameObject_->Name() + "'");
    }
  }
  --iterating_;
}

void Engine::CompactBehaviours() {
  if (iterating_ || behaviourTombstones_ == 0) return;
  for (int h = 0; h < FRAME_HOOK_COUNT; ++h) {
    std::vector<Component*>& list = behaviours_[h];
    // Closes the holes in place and keeps the order, rewriting the stored slots: [A, hole, B,
    // hole, C] becomes [A, B, C] with slots 0, 1, 2.
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      Component* c = list[r];
      if (!c) continue;
      c->hookSlots_[h] = static_cast<std::int32_t>(w);
      list[w++] = c;
    }
    list.resize(w);
  }
  behaviourTombstones_ = 0;
}

// --- hooks ---------------------------------------------------------------------------------

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook, int order) {
  const HookId id = nextHook_++;
  Hook h{id, phase, order, std::move(hook)};
  // Keeps hooks sorted by phase, then order, then id. Ids grow, so equal orders run in the order
  // they were added.
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    return std::tie(a.phase, a.order, a.id) < std::tie(b.phase, b.order, b.id);
  });
  hooks_.insert(pos, std::move(h));
  return id;
}

void Engine::RemoveFrameHook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  // Hooks may add or remove hooks: run a snapshot of this phase's ids.
  std::vector<HookId> ids;
  for (const Hook& h : hooks_) {
    if (h.phase == phase) ids.push_back(h.id);
  }
  for (HookId id : ids) {
    // Looked up again because an earlier hook may have removed this one.
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    // A copy, because a hook that removes itself would otherwise destroy the function while it
    // runs.
    auto fn = it->fn;
    Guarded("frame hook", "engine", fn);
  }
}

// --- frame ---------------------------------------------------------------------------------

void Engine::Step(float dt) {
  Engine* saved = g_current;
  g_current = this;
  // A negative, NaN or infinite dt becomes 0: the frame still runs, but no time passes.
  const float raw = std::isfinite(dt) && dt > 0 ? dt : 0.f;
  const float unscaled = std::min(raw, time_.maximumDeltaTime_);
  ++time_.frameCount_;
  time_.realtime_ += raw;
  time_.unscaledDeltaTime_ = unscaled;
  time_.unscaledTime_ += unscaled;
  // The cap applies before the time scale. With dt 0.5, a maximum of 0.1 and scale 2, realtime
  // gains 0.5, unscaled time 0.1 and game time 0.2.
  time_.deltaTime_ = unscaled * time_.timeScale_;
  time_.time_ += time_.deltaTime_;

  RunHooks(FramePhase::Input);
  RunPendingStarts();

  time_.fixedAccumulator_ += time_.deltaTime_;
  const double step = time_.fixedDeltaTime_;
  // Spends the scaled time in whole steps and carries the rest over: with a step of 0.02, a frame
  // of 0.05 runs two and keeps 0.01, and the next such frame runs three. The tolerance keeps
  // rounding from delaying a step that is due, and the small negative rest this can leave is
  // cleared after the loop.
  while (time_.fixedAccumulator_ + 1e-7 >= step) {
    time_.fixedAccumulator_ -= step;
    time_.inFixedStep_ = true;
    RunBehaviours<FrameHook::FixedUpdate, &Component::FixedUpdate>();
    RunHooks(FramePhase::FixedStep);
    time_.fixedTime_ += step;
    time_.inFixedStep_ = false;
  }
  if (time_.fixedAccumulator_ < 0) time_.fixedAccumulator_ = 0;

  // Again, for components activated during the fixed steps, so that they get their first Update
  // this frame.
  RunPendingStarts();
  RunBehaviours<FrameHook::Update, &Component::Update>();
  RunHooks(FramePhase::Update);
  routines_.RunTimedWaits();
  RunBehaviours<FrameHook::LateUpdate, &Component::LateUpdate>();
  RunHooks(FramePhase::LateUpdate);
  RunHooks(FramePhase::Tweens);
  RunHooks(FramePhase::Render);
  routines_.RunEndOfFrame();
  RunHooks(FramePhase::EndOfFrame);
  // Destruction waits until here, so objects destroyed during the frame stay in memory for the
  // code that still points to them. Compacting comes after it because the flush leaves new holes.
  FlushDestroyed();
  CompactBehaviours();
  if (saved) g_current = saved;
}

void Engine::Run(double seconds, float dt) {
  if (dt <= 0) return;
  // Rounds up, so 1 second at 0.3 takes 4 frames. The small subtraction stops a quotient a hair
  // above a whole number from adding a frame.
  const auto frames = static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-9));
  for (std::int64_t i = 0; i < frames; ++i) Step(dt);
}

// --- destruction ---------------------------------------------------------------------------

void Engine::Destroy(GameObject* go) {
  if (!go || go->IsDestroying()) return;
  std::vector<Transform*> stack{&go->GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // The whole subtree is marked at once, so lookups such as Find skip it for the rest of the
    // frame. Only its root is queued, since DestroyNow walks the children itself.
    t->GetGameObject().destroying_ = true;
    for (Transform* c : t->Children()) stack.push_back(c);
  }
  pendingDestroy_.push_back(go->Id());
  // During teardown no further Step will come to flush the queue.
  if (tearingDown_) FlushDestroyed();
}

void Engine::Destroy(Component* c) {
  if (!c || c->IsDestroying()) return;
  // Only marked: it stays enabled and keeps getting its frame hooks until the flush.
  c->destroying_ = true;
  pendingDestroy_.push_back(c->Id());
}

void Engine::FlushDestroyed() {
  // OnDisable and OnDestroy may destroy more objects, so this repeats until nothing is queued.
  // Something already freed along with its parent resolves to null and is skipped.
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(pendingDestroy_);
    for (ObjectId id : batch) {
      Object* o = Resolve(id);
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(*c);
      }
    }
  }
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  c.destroying_ = true;
  ComponentDeactivated(c);
  // ComponentDeactivated returns early for a component that was not enabled, without stopping its
  // routines; this call covers that case.
  routines_.StopOwner(&c);
  c.destroyed_ = true;
  if (c.awoken_) Guarded("OnDestroy", c.gameObject_->Name(), [&] { c.OnDestroy(); });
  GameObject& go = *c.gameObject_;
  auto it = std::find_if(go.components_.begin(), go.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != go.components_.end()) {
    // Moved out first, so the destructor runs when the object's component list no longer holds it.
    std::unique_ptr<Component> doomed = std::move(*it);
    go.components_.erase(it);
    doomed.reset();
  }
}

void Engine::DestroyNow(GameObject& go) {
  // Disable the whole subtree first, as deactivation would, then OnDestroy, then free.
  std::vector<GameObject*> subtree;
  std::vector<Transform*> stack{&go.GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.push_back(&t->GetGameObject());
    t->GetGameObject().destroying_ = true;
    const auto& ch = t->Children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* g : subtree) {
    // Walked by index with the size read anew, since a hook may add components to the object.
    for (std::size_t i = 0; i < g->components_.size(); ++i) ComponentDeactivated(*g->components_[i]);
  }
  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      routines_.StopOwner(&c);
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      if (c.awoken_) Guarded("OnDestroy", g->Name(), [&] { c.OnDestroy(); });
    }
  }
  // Detach the root of the subtree, then free children before parents.
  Transform& t = go.GetTransform();
  // Only the subtree's root is linked from outside, so only it needs detaching from its parent or
  // scene before the memory goes.
  if (t.parent_) {
    std::erase(t.parent_->children_, &t);
    t.parent_ = nullptr;
    t.Changed();
  } else if (go.scene_) {
    go.scene_->RemoveRoot(&go);
  }
  // The list has parents before children, so walking it backwards frees the children first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    const std::uint32_t index = g->Id().index;
    std::unique_ptr<GameObject> doomed = std::move(slots_[index].owned);
    --liveGameObjects_;
    doomed.reset();
  }
}

// --- scenes --------------------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), nextSceneHandle_++));
  return *scenes_.back();
}

Scene* Engine::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

void Engine::RegisterSceneBuilder(std::string name, std::function<void(Scene&)> builder) {
  // Registering a name again replaces its builder.
  sceneBuilders_[std::move(name)] = std::move(builder);
}

Scene* Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto it = sceneBuilders_.find(name);
  // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
  // were.
  if (it == sceneBuilders_.end()) {
    Log::Error("engine", "Scene '" + name + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    while (scenes_.size() > 1) UnloadScene(*scenes_.back());
  }
  Scene& scene = CreateScene(name);
  // Set before the builder runs, so objects it creates without naming a scene land in this one. An
  // additive load leaves the active scene alone.
  if (mode == LoadSceneMode::Single) active_ = &scene;
  // A copy, so the builder may register its own name again while it runs. If it throws, the scene
  // is still returned with whatever was built.
  auto builder = it->second;
  Guarded("scene builder", name, [&] { builder(scene); });
  return &scene;
}

void Engine::UnloadScene(Scene& scene) {
  if (&scene == scenes_.front().get()) {
    Log::Error("engine", "The persistent scene cannot be unloaded");
    return;
  }
  const auto roots = scene.RootObjects();
  for (GameObject* go : roots) {
    if (Resolve(go->Id()) == go) DestroyNow(*go);
  }
  scene.loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
  std::unique_ptr<Scene> doomed = std::move(*it);
  scenes_.erase(it);
  // Falls back to the oldest remaining scene after the persistent one, or to the persistent one
  // itself. The unloaded scene is freed on return, so the caller's reference dies with this call.
  if (active_ == doomed.get()) active_ = scenes_.size() > 1 ? scenes_[1].get() : scenes_.front().get();
}

void Engine::DontDestroyOnLoad(GameObject& go) {
  if (go.GetTransform().Parent()) {
    Log::Warning("engine", "DontDestroyOnLoad only works for root objects: '" + go.Name() + "'");
    return;
  }
  Scene& persistent = PersistentScene();
  if (go.scene_ == &persistent) return;
  if (go.scene_) go.scene_->RemoveRoot(&go);
  std::vector<Transform*> stack{&go.GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Each object stores its own scene pointer, so every descendant is updated, while only the
    // root moves between the scenes' root lists.
    t->GetGameObject().scene_ = &persistent;
    for (Transform* c : t->Children()) stack.push_back(c);
  }
  persistent.AddRoot(&go);
}

}  // namespace engine
