/*
 * Turns a collider's settings and its object's Transform into a world-space shape, and keeps the
 * PhysicsWorld informed of changes. The setters refuse bad numbers with an error and keep the old
 * value; an accepted value is stored first and ShapeChanged called after it. ComputeWorldShape
 * works out centre, rotation and scale, then hands them to the subclass's MakeShape. world_ is set
 * on enabling, and a slot_ below zero means the collider is not in the world, so a change made
 * then is just stored.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
float MaxAbs(float x, float y) { return std::max(std::abs(x), std::abs(y)); }

void ReportRefused(const Collider& c, const char* what) {
  Log::Error("physics", std::string(what) + " refused on '" + c.GetGameObject().Name() +
                            "': it must be a number that is not negative");
}
}  // namespace

Collider::~Collider() {
  // Normally gone already (destruction disables first); never call out from a destructor.
  if (world_ && slot_ >= 0) world_->Unregister(*this, false);
}

void Collider::OnEnable() {
  // Taken from the collider's own engine, not from whichever engine is current.
  world_ = &PhysicsWorld::Of(GetEngine());
  world_->Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this, true);
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  // Negative coordinates are valid for an offset, hence a message of its own instead of
  // ReportRefused's.
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
    Log::Error("physics", "Collider center refused on '" + GetGameObject().Name() + "': it must be a number");
    return;
  }
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_ && slot_ >= 0) world_->ShapeChanged(*this);
}

WorldShape Collider::ComputeWorldShape() const {
  const Transform& t = GetTransform();
  // Without a parent the local values are the world values, so they are used directly.
  if (!t.Parent()) {
    const glm::quat& r = t.LocalRotation();
    const glm::vec3& s = t.LocalScale();
    // Scale, then rotate, then move: centre (1,0,0) at scale 2, turned 90 degrees about Z on an
    // object at (5,0,0), lands at (5,2,0).
    return MakeShape(t.LocalPosition() + r * (s * center_), r, s);
  }
  return MakeShape(t.TransformPoint(center_), t.Rotation(), t.LossyScale());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
  return geometry::ClosestPoint(ComputeWorldShape(), point);
}

// --- sphere --------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
  // The negated test also catches NaN, for which every ordered comparison is false; zero is
  // accepted.
  if (!(radius >= 0.f) || !std::isfinite(radius)) {
    ReportRefused(*this, "SphereCollider radius");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

WorldShape SphereCollider::MakeShape(const glm::vec3& worldCenter, const glm::quat&, const glm::vec3& scale) const {
  return WorldShape::Sphere(worldCenter, radius_ * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z)));
}

// --- box -----------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& size) {
  // All three axes are checked before size_ is written, so a refusal never leaves a half-changed
  // size.
  for (int i = 0; i < 3; ++i) {
    if (!(size[i] >= 0.f) || !std::isfinite(size[i])) {
      ReportRefused(*this, "BoxCollider size");
      return;
    }
  }
  size_ = size;
  ShapeChanged();
}

WorldShape BoxCollider::MakeShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                                  const glm::vec3& scale) const {
  // Half extents can't be negative, so a mirrored object gives the same box: size 1 at scale
  // (2,1,-4) gives (1,0.5,2).
  return WorldShape::Box(worldCenter, rotation, 0.5f * size_ * glm::abs(scale));
}

// --- capsule -------------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
  if (!(radius >= 0.f) || !std::isfinite(radius)) {
    ReportRefused(*this, "CapsuleCollider radius");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!(height >= 0.f) || !std::isfinite(height)) {
    ReportRefused(*this, "CapsuleCollider height");
    return;
  }
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // MakeShape uses direction_ as a vector index, so it must stay within 0-2.
  if (direction < X_AXIS || direction > Z_AXIS) {
    Log::Error("physics", "CapsuleCollider direction refused on '" + GetGameObject().Name() +
                              "': it must be 0, 1 or 2, got " + std::to_string(direction));
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

WorldShape CapsuleCollider::MakeShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                                      const glm::vec3& scale) const {
  glm::vec3 localAxis{0.f};
  localAxis[direction_] = 1.f;
  const float r = radius_ * MaxAbs(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  const float halfHeight = 0.5f * height_ * std::abs(scale[direction_]);
  const glm::vec3 axis = rotation * localAxis;
  // The core segment excludes the caps: radius 0.5 and height 2 put its ends 0.5 from the centre.
  // Height 0.6 would give 0.3 - 0.5, so it stops at zero and both ends coincide.
  const glm::vec3 core = axis * std::max(halfHeight - r, 0.f);
  return WorldShape::Capsule(worldCenter - core, worldCenter + core, r);
}

}  // namespace engine
