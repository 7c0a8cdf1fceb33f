#pragma once
// Base of everything attached to a GameObject. Hooks run in this order: Awake (when the component
// is added to an active object, or first activated), OnEnable, Start (before its first Update),
// then every frame FixedUpdate (per fixed step), Update, LateUpdate; OnDisable when it or its
// object is deactivated, OnDestroy when destroyed. Disabling also stops its routines.
//
// The engine calls FixedUpdate, Update and LateUpdate only on components whose class (or a base
// between it and Component) declares them: most components leave them empty, and a frame with
// hundreds of units would otherwise spend its time on empty calls.
#include <cstdint>
#include <type_traits>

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
  std::uint8_t frameHooks_ = 0b111;  // FrameHook bits, narrowed by GameObject::AddComponent
  std::int32_t hookSlots_[3] = {-1, -1, -1};
};

// The per-frame hooks a component class declares, as bits of 1 << FrameHook.
enum class FrameHook : std::uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
inline constexpr int FRAME_HOOK_COUNT = 3;

template <class T>
constexpr std::uint8_t FrameHooksOf() {
  using Empty = void (Component::*)();
  // A name that cannot be taken plainly (overloaded, hidden, not accessible) counts as declared.
  constexpr bool fixed = !requires { requires std::is_same_v<decltype(&T::FixedUpdate), Empty>; };
  constexpr bool update = !requires { requires std::is_same_v<decltype(&T::Update), Empty>; };
  constexpr bool late = !requires { requires std::is_same_v<decltype(&T::LateUpdate), Empty>; };
  return static_cast<std::uint8_t>((fixed ? 1u << static_cast<int>(FrameHook::FixedUpdate) : 0u) |
                                   (update ? 1u << static_cast<int>(FrameHook::Update) : 0u) |
                                   (late ? 1u << static_cast<int>(FrameHook::LateUpdate) : 0u));
}

}  // namespace engine
