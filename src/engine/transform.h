#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. World values are
// computed through the parent chain when first asked for after a change and kept until the
// object or one of its parents changes again, so that objects that never move cost nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return *owner_; }

  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Changed();
  }
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    Changed();
  }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Changed();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;

  // Axes in world space; forward is +Z, right +X, up +Y (left-handed, as the game's data assumes).
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  // Turns the object so that forward points along dir (ignored for a zero vector).
  void SetForward(const glm::vec3& dir);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  glm::mat4 LocalToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return children_.at(i); }
  const std::vector<Transform*>& Children() const { return children_; }
  // Direct child by name, or a path "a/b/c".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Changes whenever the world pose may have changed (this object or a parent was moved, turned,
  // scaled or re-parented); the same value means the same world pose as when it was read.
  std::uint32_t WorldVersion() const {
    if (dirty_) Refresh();
    return worldVersion_;
  }

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};

  // Marks this object and its subtree stale. A stale object's descendants are all stale, so the
  // walk stops at the first one that already is.
  void Changed();
  void Refresh() const;
  const glm::mat4& World() const {
    if (dirty_) Refresh();
    return world_;
  }
  mutable glm::mat4 world_{1.f};
  mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable glm::vec3 lossyScale_{1.f};
  mutable std::uint32_t worldVersion_ = 0;
  mutable bool dirty_ = true;
};

// Quaternion from Euler angles in degrees (applied Z, then X, then Y, as the game's data assumes).
glm::quat QuaternionFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuaternion(const glm::quat& q);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
