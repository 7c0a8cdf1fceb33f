/*
 * Keeps one list of tickables per group id and steps them in three passes that share a single
 * Walk. Init subscribes to the event bus, so add and remove events end in AddTickable and
 * RemoveTickable, until OnDestroy unsubscribes. The passes and the removals share walkList and
 * walkIndex: Walk advances them, and RemoveTickable corrects the index when a step removes an
 * object from the list being walked.
 */
#include "core/tick/tick_manager.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime {

// Clears the walk position when Walk ends, also when a step throws; a stale walkList would trip
// the assert of the next pass.
class TickManager::WalkScope {
 public:
  // The position lives in the manager, so an inner pass would overwrite that of the outer one.
  explicit WalkScope(TickManager& m) : m_(m) { assert(!m_.walkList && "tick passes do not nest"); }
  ~WalkScope() {
    m_.walkList = nullptr;
    m_.walkIndex = 0;
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  TickManager& m_;
};

void TickManager::Init() {
  tickableDict.reserve(GROUP_CAPACITY);
  tickableList.reserve(TICKABLE_LIST_CAPACITY);
  keyList.reserve(GROUP_CAPACITY);
  groupLists.reserve(GROUP_CAPACITY);
  EventManager& bus = EventManager::Instance();
  bus.AddListener(this, &TickManager::OnAddTickable);
  bus.AddListener(this, &TickManager::OnRemoveTickable);
}

void TickManager::OnDestroy() {
  EventManager& bus = EventManager::Instance();
  bus.RemoveListener(this, &TickManager::OnAddTickable);
  bus.RemoveListener(this, &TickManager::OnRemoveTickable);
}

void TickManager::OnAddTickable(AddTickableEvent& e) { AddTickable(e.tickable); }

void TickManager::OnRemoveTickable(RemoveTickableEvent& e) { RemoveTickable(e.tickable); }

void TickManager::AddTickable(ITickable* tickable) {
  assert(tickable && "AddTickable needs an object");
  if (!tickable) return;
  const int key = tickable->GetId();
  auto it = tickableDict.find(key);
  if (it == tickableDict.end()) {
    it = tickableDict.emplace(key, std::vector<ITickable*>{}).first;
    it->second.reserve(GROUP_LIST_CAPACITY);
    // Both lists grow together, so index k means the same group in each.
    keyList.push_back(key);
    groupLists.push_back(&it->second);
  }
  std::vector<ITickable*>& list = it->second;
  list.push_back(tickable);
  tickable->SetListIndex(static_cast<int>(list.size()) - 1);
}

void TickManager::RemoveTickable(ITickable* tickable) {
  if (!tickable) return;
  const int key = tickable->GetId();
  auto it = tickableDict.find(key);
  if (it == tickableDict.end()) {
    engine::Log::Error("TickableDict not contains key: " + std::to_string(key));
    return;
  }
  std::vector<ITickable*>& list = it->second;
  // Searches by pointer, because the index given at registration goes stale once an earlier entry
  // is erased.
  auto pos = std::find(list.begin(), list.end(), tickable);
  if (pos == list.end()) return;
  const std::ptrdiff_t index = pos - list.begin();
  // Erasing keeps the order of the rest. With the walk at 3, removing entry 1 sets walkIndex to 2,
  // and the loop's increment then reaches the old entry 4.
  list.erase(pos);
  // Keep the walk on the object that moved into the freed place.
  if (&list == walkList && index <= walkIndex) --walkIndex;
}

template <class Step>
void TickManager::Walk(Step&& step) {
  WalkScope scope(*this);
  for (std::size_t k = 0; k < groupLists.size(); ++k) {
    std::vector<ITickable*>& list = *groupLists[k];
    walkList = &list;
    // The index is signed: if the first object removes itself, it drops to -1 and the increment
    // returns it to 0, where the next object now sits.
    for (walkIndex = 0; walkIndex < static_cast<std::ptrdiff_t>(list.size()); ++walkIndex) {
      step(*list[static_cast<std::size_t>(walkIndex)]);
    }
  }
}

void TickManager::DispatchUpdate(float dt) {
  Walk([dt](ITickable& t) { t.OnTickableUpdated(dt); });
}

void TickManager::DispatchFixedUpdate(float dt) {
  Walk([dt](ITickable& t) { t.OnTickableFixedUpdated(dt); });
}

void TickManager::DispatchLateUpdate() {
  Walk([](ITickable& t) { t.OnTickableLateUpdated(); });
}

void TickManager::Update() { DispatchUpdate(GetEngine().GetTime().DeltaTime()); }

void TickManager::FixedUpdate() { DispatchFixedUpdate(GetEngine().GetTime().FixedDeltaTime()); }

void TickManager::LateUpdate() { DispatchLateUpdate(); }

}  // namespace Kestrel::Core::Runtime
