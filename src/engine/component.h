#pragma once
// Base of everything attached to a GameObject. Hooks run in this order: Awake (when the component
// is added to an active object, or first activated), OnEnable, Start (before its first Update),
// then every frame FixedUpdate (per fixed step), Update, LateUpdate; OnDisable when it or its
// object is deactivated, OnDestroy when destroyed. Disabling also stops its routines.
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Starts a routine owned by this component; refused (with an error) while it is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 protected:
  Component();

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  std::int32_t behaviourSlot_ = -1;
};

}  // namespace engine
