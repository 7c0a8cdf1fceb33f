#pragma once
// A component stepped by the TickManager while it is enabled: enabling raises its
// AddTickableEvent, disabling (also before destruction or a return to a pool) raises its
// RemoveTickableEvent. Subclasses override the step operations they need, and GetId for their
// family's group. A subclass that overrides OnEnable or OnDisable must call this class's.
#include "core/tick/tick_group_id.h"
#include "core/tick/tickable.h"
#include "core/tick/tickable_events.h"
#include "engine/component.h"

namespace Kestrel::Core::Runtime {

class TickableBehaviour : public engine::Component, public ITickable {
 public:
  void SetListIndex(int index) override { listIndex = index; }
  virtual void OnTickableDisabled();
  virtual void OnTickableEnabled();
  void OnTickableUpdated(float) override {}
  void OnTickableFixedUpdated(float) override {}
  void OnTickableLateUpdated() override {}
  int GetId() const override { return TickGroups::TICKABLE_BEHAVIOUR; }
  virtual int GetListIndex() const { return listIndex; }

  bool IsAdded() const { return isAdded; }

  void OnEnable() override { OnTickableEnabled(); }
  void OnDisable() override { OnTickableDisabled(); }

 protected:
  bool isAdded = false;
  int listIndex = -1;
  AddTickableEvent addTickableEvent;
  RemoveTickableEvent removeTickableEvent;
};

}  // namespace Kestrel::Core::Runtime
