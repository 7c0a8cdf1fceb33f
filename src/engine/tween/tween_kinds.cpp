/*
 * Works out the values of rotation, path and jump tweens. Startup reads the getter once and fixes
 * the endpoints; ApplyEased computes each value from those stored fields, so steps may run
 * forwards or backwards without drift. Release empties the accessors, so neither may be called
 * after it.
 */
#include "engine/tween/tween_kinds.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/transform.h"

namespace engine::detail {

void RotationTween::Startup() {
  start_ = getter();
  if (mode == RotateMode::Fast) {
    // Multiplying on the right turns the offset about the start rotation's own axes.
    end_ = relative ? start_ * QuaternionFromEuler(endEuler) : QuaternionFromEuler(endEuler);
  } else {
    startEuler_ = EulerFromQuaternion(start_);
    endEulerResolved_ = relative ? startEuler_ + endEuler : endEuler;
  }
}

void RotationTween::ApplyEased(float t) {
  if (mode == RotateMode::Fast) {
    setter(glm::normalize(glm::slerp(start_, end_, t)));
  } else {
    setter(QuaternionFromEuler(startEuler_ + (endEulerResolved_ - startEuler_) * t));
  }
}

void RotationTween::Release() {
  Tweener::Release();
  getter = nullptr;
  setter = nullptr;
}

void OffsetPathTween::Startup() {
  origin_ = getter();
  path_ = buildPath ? buildPath() : std::vector<glm::vec3>{};
  // A missing path becomes one zero waypoint, so size() - 1 cannot wrap.
  if (path_.empty() || path_.back() != glm::vec3(0.f)) path_.push_back(glm::vec3(0.f));
}

void OffsetPathTween::ApplyEased(float t) {
  const float clamped = std::clamp(t, 0.f, 1.f);
  const auto n = static_cast<float>(path_.size());
  const float x = clamped * n;
  // With 4 waypoints, t = 0.625 gives x = 2.5, i = 2, f = 0.5. At t = 1, x = 4 is capped to i = 3.
  const std::size_t i = std::min(static_cast<std::size_t>(x), path_.size() - 1);
  const float f = clamped >= 1.f ? 1.f : x - static_cast<float>(i);
  const glm::vec3 from = i == 0 ? glm::vec3(0.f) : path_[i - 1];
  setter(origin_ + glm::mix(from, path_[i], f));
}

void OffsetPathTween::Release() {
  Tweener::Release();
  getter = nullptr;
  setter = nullptr;
  buildPath = nullptr;
}

void JumpTween::ApplyEased(float t) {
  glm::vec3 p = start_ + (endValue - start_) * t;
  const float clamped = std::clamp(t, 0.f, 1.f);
  if (jumps > 0 && clamped < 1.f) {
    const float x = clamped * static_cast<float>(jumps);
    const float f = x - std::floor(x);
    // The parabola peaks at `power` when f = 0.5: with 2 jumps, at t = 0.25 and 0.75.
    p.y += power * 4.f * f * (1.f - f);
  }
  setter(p);
}

void JumpTween::Release() {
  Tweener::Release();
  getter = nullptr;
  setter = nullptr;
}

}  // namespace engine::detail
