/*
 * Holds a tree of local poses and derives world values from it on demand. Setters write local
 * values and mark the subtree stale through Changed; world getters go through Refresh, which
 * brings the parent up to date before caching this object's matrix, rotation and scale. World
 * setters convert into the parent's space first, so only local values are ever authoritative.
 * SetParent also keeps scene membership, the scene's root list and activity in step with the tree.
 */
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

// The rightmost factor acts first on a vector. For example, (0, 90, 0) turns +Z onto +X.
glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerFromQuaternion(const glm::quat& q) {
  // Inverse of Y * X * Z.
  const glm::mat3 m = glm::mat3_cast(q);
  // GLM indexes columns first, so m[2] is the rotated +Z axis and its y component is -sin(x).
  // Rounding can push it just past 1, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 the terms used above shrink to nothing, and Y and Z turn about the same axis. Z
    // is set to 0 and Y takes the combined turn: (90, 30, 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  // Negative angles move up by a full turn, so -30 reads as 330.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.f : deg; };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  // Looking straight up with the default up gives a zero cross product; world Z then stands in,
  // making right -X and up +Z.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);  // forward parallel to up
  // Reached when forward lies along Z and up gives no sideways direction either.
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  // Up is derived again to be square to forward, so the argument only settles the roll.
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuaternion(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  localRotation_ = QuaternionFromEuler(d);
  Changed();
}

void Transform::Changed() {
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->Changed();
}

// The same products, in the same order, as walking the chain each time would give.
void Transform::Refresh() const {
  const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.f), localScale_);
  if (parent_) {
    const Transform& p = *parent_;
    // The parent must be refreshed first. A clean child under a stale parent would hold old
    // values, and the next Changed on that parent would stop early and never reach it.
    if (p.dirty_) p.Refresh();
    world_ = p.world_ * local;
    worldRotation_ = p.worldRotation_ * localRotation_;
    // A product per axis, which leaves out the shear that a turned child under an uneven parent
    // scale has in world_.
    lossyScale_ = p.lossyScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  dirty_ = false;
  ++worldVersion_;
}

glm::mat4 Transform::LocalToWorld() const { return World(); }

glm::vec3 Transform::Position() const {
  // Needs only the parent's matrix, so this object's own cache may stay stale.
  return parent_ ? glm::vec3(parent_->World() * glm::vec4(localPosition_, 1.f)) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed();
}

glm::quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  if (dirty_) Refresh();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  // With the parent at yaw 90, a requested world yaw of 120 is stored as a local yaw of 30.
  localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * world : world;
  Changed();
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuaternion(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuaternionFromEuler(d)); }

glm::vec3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  if (dirty_) Refresh();
  return lossyScale_;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& dir) {
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 d = target - Position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(World() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(World()) * glm::vec4(world, 1.f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose is read while the old parent is still linked; after the switch these getters
  // would answer for the new one.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  const bool wasActive = owner_->ActiveInHierarchy();

  if (parent_) {
    std::erase(parent_->children_, this);
  } else if (owner_->scene_) {
    // scene_ still names the old scene here, so the object leaves the right root list before the
    // walk below reassigns it.
    owner_->scene_->RemoveRoot(owner_);
  }
  parent_ = parent;
  Changed();
  if (parent_) {
    parent_->children_.push_back(this);
    // Children live in their parent's scene.
    Scene* target = parent_->owner_->scene_;
    // Walks the whole subtree with an explicit stack, since each descendant stores its own scene
    // pointer.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->owner_->scene_ = target;
      for (Transform* c : t->children_) stack.push_back(c);
    }
  } else if (owner_->scene_) {
    // An object that loses its parent keeps its scene and becomes one of its roots.
    owner_->scene_->AddRoot(owner_);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.f);
    // A world scale of 6 under a parent scale of 2 is stored as 3. On an axis where the parent's
    // scale is 0, the world scale is stored as it is, avoiding a division by zero.
    localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                            ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    Changed();
  }
  const bool nowActive = owner_->ActiveInHierarchy();
  if (wasActive != nowActive) owner_->PropagateActivity(nowActive);
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->Name() == head) {
      if (slash == std::string_view::npos) return c;
      // A failed deeper search moves on to the next sibling of the same name, so "a/b" is found
      // even if only the second "a" has a "b".
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

// An object counts as a child of itself, because the walk starts at this.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

int Transform::SiblingIndex() const {
  if (!parent_) {
    if (!owner_->scene_) return 0;
    const auto& roots = owner_->scene_->RootObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
  }
  return static_cast<int>(std::find(parent_->children_.begin(), parent_->children_.end(), this) - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  // The index counts positions with this object already taken out. Among 4 children,
  // SetAsLastSibling passes 4, which is clamped to 3 and appends. Order does not affect poses, so
  // nothing is marked stale.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
