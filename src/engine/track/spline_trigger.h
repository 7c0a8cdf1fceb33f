#pragma once
// Triggers at track percents. A follower that moves across a trigger in a direction the trigger
// accepts runs its listeners, with itself as the argument (a listener that cares about one
// follower checks which one crossed). Triggers live in groups owned by a SplineComputer; groups
// and triggers can be added and removed while the game runs, even from inside a listener.
//
// A reference kept across frames should be a SplineTriggerRef: it resolves to null once the
// trigger, its group or the whole track is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

class SplineComputer;
class SplineFollower;
class SplineTriggerGroup;

enum class SplineTriggerType : std::uint8_t { Forward = 0, Backward = 1, Double = 2 };

class SplineTrigger {
 public:
  using Listener = std::function<void(SplineFollower&)>;
  using ListenerId = std::uint64_t;

  SplineTrigger(SplineTriggerGroup& group, std::uint64_t id, double percent, SplineTriggerType type, bool fireOnce);
  SplineTrigger(const SplineTrigger&) = delete;
  SplineTrigger& operator=(const SplineTrigger&) = delete;

  std::uint64_t Id() const { return id_; }
  SplineTriggerGroup& Group() const { return *group_; }

  double Percent() const { return percent_; }
  // Outside 0..1 is clamped, with a warning (such a trigger could never be reached).
  void SetPercent(double percent);
  SplineTriggerType Type() const { return type_; }
  void SetType(SplineTriggerType type) { type_ = type; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // A fire-once trigger runs its listeners on the first accepted crossing only, until ResetFired.
  bool FireOnce() const { return fireOnce_; }
  void SetFireOnce(bool fireOnce) { fireOnce_ = fireOnce; }
  bool HasFired() const { return fired_; }
  void ResetFired() { fired_ = false; }

  ListenerId AddListener(Listener listener);
  bool RemoveListener(ListenerId id);
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  // Whether a move in that direction sets it off now (enabled, direction, fire-once state).
  bool Accepts(int direction) const;
  // Runs the listeners for the follower that crossed; marks a fire-once trigger as fired first.
  void Fire(SplineFollower& follower);

 private:
  SplineTriggerGroup* group_;
  std::uint64_t id_;
  double percent_ = 0;
  SplineTriggerType type_ = SplineTriggerType::Double;
  bool fireOnce_ = false;
  bool fired_ = false;
  bool enabled_ = true;
  ListenerId nextListener_ = 1;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
};

class SplineTriggerGroup {
 public:
  SplineTriggerGroup(SplineComputer& spline, std::uint64_t id, std::string name);
  SplineTriggerGroup(const SplineTriggerGroup&) = delete;
  SplineTriggerGroup& operator=(const SplineTriggerGroup&) = delete;

  std::uint64_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  SplineComputer& Spline() const { return *spline_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  SplineTrigger& AddTrigger(double percent, SplineTriggerType type = SplineTriggerType::Double, bool fireOnce = false);
  // False (and an error) when the trigger is not in this group.
  bool RemoveTrigger(const SplineTrigger* trigger);
  // Removes every trigger.
  void Clear() { triggers_.clear(); }
  const std::vector<std::unique_ptr<SplineTrigger>>& Triggers() const { return triggers_; }
  SplineTrigger* FindTrigger(std::uint64_t id) const;

 private:
  SplineComputer* spline_;
  std::uint64_t id_;
  std::string name_;
  bool enabled_ = true;
  std::vector<std::unique_ptr<SplineTrigger>> triggers_;
};

// A weak reference to a trigger or a group: the track's handle plus the id.
class SplineTriggerRef {
 public:
  SplineTriggerRef() = default;
  SplineTriggerRef(const SplineTrigger* trigger);
  SplineTrigger* Get() const;
  SplineTrigger* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Handle<SplineComputer> spline_;
  std::uint64_t id_ = 0;
};

class SplineTriggerGroupRef {
 public:
  SplineTriggerGroupRef() = default;
  SplineTriggerGroupRef(const SplineTriggerGroup* group);
  SplineTriggerGroup* Get() const;
  SplineTriggerGroup* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Handle<SplineComputer> spline_;
  std::uint64_t id_ = 0;
};

}  // namespace engine
