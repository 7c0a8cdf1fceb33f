/*
 * Positions and rotations go straight to the object's Transform; the body itself only remembers
 * where a pending sweep began. Enabling or disabling it tells the PhysicsWorld, which is also told
 * when a first move starts a sweep.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Rigidbody::OnEnable() {
  inWorld_ = true;
  PhysicsWorld::Of(GetEngine()).BodyChanged(GetGameObject());
}

void Rigidbody::OnDisable() {
  inWorld_ = false;
  PhysicsWorld& world = PhysicsWorld::Of(GetEngine());
  world.ForgetBody(*this);
  world.BodyChanged(GetGameObject());
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!Finite(position)) {
    Log::Error("physics", "Rigidbody on '" + GetGameObject().Name() + "' was not moved: the position is not a number");
    return;
  }
  Transform& t = GetTransform();
  // Only the first move records a start: going from 0 to 5 to 9 keeps 0. It must be read before
  // SetPosition overwrites it.
  if (inWorld_ && !hasSweep_) {
    sweepFrom_ = t.Position();
    hasSweep_ = true;
    PhysicsWorld::Of(GetEngine()).NoteSweep(*this);
  }
  t.SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }

void Rigidbody::SetPosition(const glm::vec3& position) {
  GetTransform().SetPosition(position);
  // A pending sweep stays noted but shrinks to zero length.
  if (hasSweep_) sweepFrom_ = GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::SetRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

}  // namespace engine
