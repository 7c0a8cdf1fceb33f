#pragma once
// Colliders: a sphere, box or capsule on a GameObject, solid or a trigger. An enabled collider on
// an active object is in its engine's PhysicsWorld; disabling it (SetEnabled(false)), deactivating
// or destroying its object takes it out at once, so no query returns it afterwards.
//
// World shape, as game engines compute it from the object's Transform: the centre offset is a
// local point; a sphere's radius is scaled by the largest absolute lossy scale axis; a box is
// oriented with the object and its size scaled per axis; a capsule runs along its local axis
// (`direction` 0 = X, 1 = Y, 2 = Z), its height scaled by that axis and its radius by the larger
// of the other two.
//
// Shape settings applied through the setters take effect at once. Object movement is picked up
// by the world at every fixed step (see PhysicsWorld).
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/physics/geometry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  const glm::vec3& Center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  // The nearest Rigidbody on this object or its parents (null for a static collider). Found
  // when the collider is enabled and when a body above it is enabled or disabled.
  Rigidbody* AttachedRigidbody() const { return body_; }
  ShapeType Type() const { return type_; }

  // Computed from the Transform as it is now.
  WorldShape ComputeWorldShape() const;
  Bounds GetBounds() const { return ComputeWorldShape().GetBounds(); }
  // The point of the collider nearest to a world point (the point itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& point) const;

  // Order of registration with the world, fixed at the first registration and kept across
  // disable/enable (0 before the collider was first enabled). Queries report in this order.
  std::uint32_t PhysicsId() const { return physicsId_; }
  bool InWorld() const { return slot_ >= 0; }

 protected:
  explicit Collider(ShapeType type) : type_(type) {}
  // The shape in world space from the object's world position of the centre, rotation and
  // lossy scale.
  virtual WorldShape MakeShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                               const glm::vec3& scale) const = 0;
  // Tells the world that a shape setting changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  void OnEnable() final;
  void OnDisable() final;

  ShapeType type_;
  bool isTrigger_ = false;
  glm::vec3 center_{0.f};
  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  std::int32_t slot_ = -1;
  std::uint32_t physicsId_ = 0;
};

class SphereCollider final : public Collider {
 public:
  static constexpr float DEFAULT_RADIUS = 0.5f;
  SphereCollider() : Collider(ShapeType::Sphere) {}
  float Radius() const { return radius_; }
  // A negative radius is refused with an error.
  void SetRadius(float radius);

 protected:
  WorldShape MakeShape(const glm::vec3& worldCenter, const glm::quat& rotation, const glm::vec3& scale) const override;

 private:
  float radius_ = DEFAULT_RADIUS;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ShapeType::Box) {}
  const glm::vec3& Size() const { return size_; }
  // A negative size on any axis is refused with an error.
  void SetSize(const glm::vec3& size);

 protected:
  WorldShape MakeShape(const glm::vec3& worldCenter, const glm::quat& rotation, const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.f};
};

class CapsuleCollider final : public Collider {
 public:
  static constexpr float DEFAULT_RADIUS = 0.5f;
  static constexpr float DEFAULT_HEIGHT = 2.f;
  enum Axis : int { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

  CapsuleCollider() : Collider(ShapeType::Capsule) {}
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Total length including both caps; shorter than twice the radius makes a sphere.
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  // 0, 1 or 2; anything else is refused with an error.
  void SetDirection(int direction);

 protected:
  WorldShape MakeShape(const glm::vec3& worldCenter, const glm::quat& rotation, const glm::vec3& scale) const override;

 private:
  float radius_ = DEFAULT_RADIUS;
  float height_ = DEFAULT_HEIGHT;
  int direction_ = Y_AXIS;
};

}  // namespace engine
