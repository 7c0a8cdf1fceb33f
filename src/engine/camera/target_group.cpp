/*
 * Reduces a list of weighted members to one bounding sphere or box. Both bounds go through
 * ForCounted, so they agree on who counts, and they read the positions anew on each call with
 * nothing cached. Adding and removing first drop the members whose object is gone.
 */
#include "engine/camera/target_group.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/log.h"

namespace engine {

namespace {

float NonNegative(float v, const char* what, const GameObject& target) {
  if (std::isfinite(v) && v >= 0) return v;
  Log::Warning("camera", std::string("Camera target ") + what + " must be a number >= 0; " + target.Name() +
                             " gets 0");
  return 0;
}

// The members that count: alive, active, with weight.
template <class F>
void ForCounted(const std::vector<TargetGroup::Member>& members, F&& f) {
  for (const auto& m : members) {
    const GameObject* go = m.target.Get();
    // An object marked for destruction still exists until the engine's flush, so a non-null
    // pointer alone does not show that it counts.
    if (!go || go->IsDestroying() || !go->ActiveInHierarchy() || m.weight <= 0) continue;
    f(m, go->GetTransform().Position());
  }
}

}  // namespace

void TargetGroup::AddMember(GameObject* target, float weight, float radius) {
  if (!target) {
    Log::Error("camera", "Camera target group: cannot add a missing target");
    return;
  }
  Prune();
  weight = NonNegative(weight, "weight", *target);
  radius = NonNegative(radius, "radius", *target);
  if (const int i = FindMember(target); i >= 0) {
    members_[i].weight = weight;
    members_[i].radius = radius;
    return;
  }
  members_.push_back({Handle<GameObject>(target), weight, radius});
}

bool TargetGroup::RemoveMember(const GameObject* target) {
  Prune();
  const int i = FindMember(target);
  if (i < 0) return false;
  members_.erase(members_.begin() + i);
  return true;
}

int TargetGroup::FindMember(const GameObject* target) const {
  // Without this test a null argument would match a member whose object is gone.
  if (!target) return -1;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].target.Get() == target) return static_cast<int>(i);
  }
  return -1;
}

void TargetGroup::Prune() {
  std::erase_if(members_, [](const Member& m) { return !m.target; });
}

std::optional<TargetGroup::Sphere> TargetGroup::BoundingSphere() const {
  glm::vec3 sum(0.f);
  float total = 0;
  ForCounted(members_, [&](const Member& m, const glm::vec3& p) {
    sum += p * m.weight;
    total += m.weight;
  });
  if (total <= 0) return std::nullopt;
  Sphere s;
  s.centre = sum / total;
  // The radius needs the finished centre, hence a second pass. Members at x = 0 (weight 1) and x =
  // 10 (weight 3), both of radius 1, give centre 7.5 and radius 8.5.
  ForCounted(members_, [&](const Member& m, const glm::vec3& p) {
    s.radius = std::max(s.radius, glm::distance(p, s.centre) + m.radius);
  });
  return s;
}

std::optional<TargetGroup::Box> TargetGroup::BoundingBox() const {
  // Starts empty rather than as a zero box, which would pull the origin into the bounds. Weight
  // decides only whether a member counts here.
  std::optional<Box> box;
  ForCounted(members_, [&](const Member& m, const glm::vec3& p) {
    const glm::vec3 lo = p - glm::vec3(m.radius), hi = p + glm::vec3(m.radius);
    if (!box) {
      box = Box{lo, hi};
    } else {
      box->min = glm::min(box->min, lo);
      box->max = glm::max(box->max, hi);
    }
  });
  return box;
}

}  // namespace engine
