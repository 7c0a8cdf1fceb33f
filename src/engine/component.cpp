/*
 * Checks enabling and routine requests against the state of the component and its object, then
 * hands them to the engine, which runs the hooks and routines.
 */
#include "engine/component.h"

#include "engine/engine.h"

namespace engine {

// Needs a current engine. The object pointer is still null during construction, so code that uses
// the object belongs in Awake or later.
Component::Component() : Object(Engine::Current()) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes and no hook runs.
  if (!gameObject_ || !gameObject_->ActiveInHierarchy()) return;
  if (enabled) {
    GetEngine().ComponentActivated(*this);
  } else {
    GetEngine().ComponentDeactivated(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) {
    Log::Error("engine", "Routine couldn't be started because the component on '" +
                             (gameObject_ ? gameObject_->Name() : std::string("?")) + "' is inactive or disabled");
    return {};
  }
  return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetEngine().Routines().StopOwner(this); }

}  // namespace engine
