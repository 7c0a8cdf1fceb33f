#pragma once
// A weighted group of objects that a virtual camera frames as one. Each member has a weight (how
// strongly it pulls the group's centre) and a radius (how much room it needs around its position).
// Members whose object is gone or inactive, or whose weight is 0, are left out of the bounds, so a
// pooled boss that died stops pulling the camera before anyone removes it.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine {

class TargetGroup : public Component {
 public:
  struct Member {
    Handle<GameObject> target;
    float weight = 1;
    float radius = 0;
  };
  struct Sphere {
    glm::vec3 centre{0.f};  // the weighted mean of the members' positions
    float radius = 0;       // reaches the far side of every member's own radius
  };
  struct Box {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
  };

  // Adding a target that is already a member updates its weight and radius. A negative or
  // non-finite weight or radius is reported and taken as 0.
  void AddMember(GameObject* target, float weight, float radius);
  void AddMember(Transform& target, float weight, float radius) { AddMember(&target.GetGameObject(), weight, radius); }
  // False when it was not a member.
  bool RemoveMember(const GameObject* target);
  bool RemoveMember(const Transform& target) { return RemoveMember(&target.GetGameObject()); }
  void Clear() { members_.clear(); }

  const std::vector<Member>& Members() const { return members_; }
  int FindMember(const GameObject* target) const;
  // True when no member counts towards the bounds.
  bool IsEmpty() const { return !BoundingSphere().has_value(); }
  std::optional<Sphere> BoundingSphere() const;
  // The box around every counted member's sphere.
  std::optional<Box> BoundingBox() const;

 private:
  void Prune();
  std::vector<Member> members_;
};

}  // namespace engine
