#pragma once
// What the battle's units promise each other: something that can be hit, something that hits, and
// something with a place in the world. Zombies, guns, robots, skills and projectiles meet only
// through these.
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine {
class Transform;
}

class IDamageDealer;

class ITransform {
 public:
  virtual ~ITransform() = default;
  virtual engine::Transform& Transform() = 0;
};

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  // `damageDealer` may be null (a hit whose shooter is gone).
  virtual void TakeDamage(float damage, IDamageDealer* damageDealer) = 0;
  // Where shots aim and effects appear; null when the unit has none.
  virtual engine::Transform* TargetPoint() = 0;
  virtual bool IsDead() const = 0;
};

class IDamageDealer {
 public:
  virtual ~IDamageDealer() = default;
  // World position from which attacks start.
  virtual glm::vec3 AttackPoint() = 0;
  virtual std::string_view TargetTag() const = 0;
  virtual int TargetLayerMask() const = 0;
};

// A weak reference to a unit through one of its interfaces, for references kept across frames
// (a gun's target, a shot's target and shooter). Get() is null once the component is destroyed,
// so a unit removed with its scene never dangles; a pooled unit that merely went back to its pool
// still resolves, and Active() tells the two apart.
template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  InterfaceRef(I* target) { Reset(target); }  // NOLINT(google-explicit-constructor)

  void Reset(I* target = nullptr) {
    auto* component = dynamic_cast<engine::Component*>(target);
    handle_.Reset(component);
    target_ = component ? target : nullptr;
  }
  I* Get() const { return handle_ ? target_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const I* other) const { return Get() == other; }
  // The component exists and its object is active in the hierarchy.
  bool Active() const {
    engine::Component* c = handle_.Get();
    return c && c->GetGameObject().ActiveInHierarchy();
  }
  engine::Component* Component() const { return handle_.Get(); }

 private:
  engine::Handle<engine::Component> handle_;
  I* target_ = nullptr;
};

using DamageableRef = InterfaceRef<IDamageable>;
using DamageDealerRef = InterfaceRef<IDamageDealer>;
