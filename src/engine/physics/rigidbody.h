#pragma once
// A body that the game moves: the colliders on its object and below it belong to it. The world
// applies no gravity, forces or collision response; every body is positioned by the game, whether
// kinematic or not.
//
// MovePosition moves the object at once (its Transform shows the new position straight away) and
// remembers where the move started, so that the next fixed step sweeps the body's colliders
// from there: a fast projectile crosses a thin trigger and still enters it. Several moves before
// one step sweep from the first start to the last end. SetPosition here teleports and cancels the
// sweep; setting the Transform directly teleports too, except after a MovePosition in the same
// step, which then sweeps on to the new place.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool isKinematic) { isKinematic_ = isKinematic; }

  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& rotation);

  // True between OnEnable and OnDisable: only then do colliders attach to it.
  bool InWorld() const { return inWorld_; }

 private:
  friend class PhysicsWorld;
  void OnEnable() override;
  void OnDisable() override;

  bool isKinematic_ = false;
  bool inWorld_ = false;
  bool hasSweep_ = false;
  glm::vec3 sweepFrom_{0.f};
};

}  // namespace engine
