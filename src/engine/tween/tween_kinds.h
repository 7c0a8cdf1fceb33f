#pragma once
// Internal: the kinds of value tween. Accessors are only called while the target is alive.
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween_state.h"

namespace engine::detail {

template <class T>
class ValueTween final : public Tweener {
 public:
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T endValue{};

  void Startup() override {
    startValue_ = getter();
    change_ = relative ? endValue : endValue - startValue_;
  }
  void Release() override {
    Tweener::Release();
    getter = nullptr;
    setter = nullptr;
  }

 protected:
  void ApplyEased(float t) override { setter(startValue_ + change_ * t); }

 private:
  T startValue_{};
  T change_{};
};

class RotationTween final : public Tweener {
 public:
  std::function<glm::quat()> getter;
  std::function<void(const glm::quat&)> setter;
  glm::vec3 endEuler{0.f};
  RotateMode mode = RotateMode::Fast;

  void Startup() override;
  void Release() override;

 protected:
  void ApplyEased(float t) override;

 private:
  glm::quat start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
  glm::vec3 startEuler_{0.f}, endEulerResolved_{0.f};
};

// Moves a value through offsets from where it was at the start (shake, punch) and back: the path
// is a list of waypoints, the last of which is 0, each reached in an equal share of the time.
class OffsetPathTween final : public Tweener {
 public:
  std::function<glm::vec3()> getter;
  std::function<void(const glm::vec3&)> setter;
  // Builds the waypoints when the tween starts (a shake draws its random path then).
  std::function<std::vector<glm::vec3>()> buildPath;

  void Startup() override;
  void Release() override;

 protected:
  void ApplyEased(float t) override;

 private:
  glm::vec3 origin_{0.f};
  std::vector<glm::vec3> path_;
};

// Moves a position to an end while hopping `jumps` times up to `power` above the straight line.
class JumpTween final : public Tweener {
 public:
  std::function<glm::vec3()> getter;
  std::function<void(const glm::vec3&)> setter;
  glm::vec3 endValue{0.f};
  float power = 1;
  int jumps = 1;

  void Startup() override { start_ = getter(); }
  void Release() override;

 protected:
  void ApplyEased(float t) override;

 private:
  glm::vec3 start_{0.f};
};

}  // namespace engine::detail
