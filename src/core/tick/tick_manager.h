#pragma once
// The one dispatcher of per-frame steps for the battle's many short-lived objects. Objects
// register (normally through AddTickableEvent / RemoveTickableEvent on the event bus) into the
// list of their group; every frame the manager walks the groups in the order in which each was
// first registered, and each group's list in order, three times:
//   frame update  (its Update)      OnTickableUpdated(scaled frame dt)
//   physics step  (its FixedUpdate) OnTickableFixedUpdated(fixed dt), once per fixed step
//   late update   (its LateUpdate)  OnTickableLateUpdated()
// So with time scale 0 the frame steps run with dt 0 and the physics steps stop.
//
// A walk reads the list lengths afresh, so an object appended during a pass is stepped in it. An
// object removed during a pass gets no further step, and the objects behind it in its list are
// still stepped once each in that pass.
//
// Group ids are never removed; a group whose list is empty is skipped. The manager must exist
// before the first ticked object is enabled: an add event raised while nothing listens is lost.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/events/singleton.h"
#include "core/tick/tickable.h"
#include "core/tick/tickable_events.h"

namespace Kestrel::Core::Runtime {

class TickManager : public Singleton<TickManager> {
 public:
  static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"TickManager", true};
  // Pre-sized so that registration during a battle does not grow the collections.
  static constexpr std::size_t GROUP_CAPACITY = 1000;
  static constexpr std::size_t GROUP_LIST_CAPACITY = 500;
  static constexpr std::size_t TICKABLE_LIST_CAPACITY = 1000;

  void Init() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // Appends to the group of tickable->GetId() (a tickable added twice is stepped twice).
  void AddTickable(ITickable* tickable);
  // Removes the first occurrence from its group; an unknown group logs an error.
  void RemoveTickable(ITickable* tickable);

  // One pass each; the engine drives them through the hooks above.
  void DispatchUpdate(float dt);
  void DispatchFixedUpdate(float dt);
  void DispatchLateUpdate();

  const std::unordered_map<int, std::vector<ITickable*>>& TickableDict() const { return tickableDict; }
  std::vector<ITickable*>& TickableList() { return tickableList; }
  const std::vector<int>& KeyList() const { return keyList; }

 private:
  class WalkScope;

  void OnAddTickable(AddTickableEvent& e);
  void OnRemoveTickable(RemoveTickableEvent& e);
  template <class Step>
  void Walk(Step&& step);

  std::unordered_map<int, std::vector<ITickable*>> tickableDict;
  std::vector<ITickable*> tickableList;
  std::vector<int> keyList;
  // The group lists in keyList order (map nodes do not move).
  std::vector<std::vector<ITickable*>*> groupLists;
  // The list being walked and the walk's position in it, moved back when entries before it go.
  std::vector<ITickable*>* walkList = nullptr;
  std::ptrdiff_t walkIndex = 0;
};

}  // namespace Kestrel::Core::Runtime
