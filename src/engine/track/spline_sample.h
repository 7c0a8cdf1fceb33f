#pragma once
// One evaluated point of a track: where it is and which way it faces. Right is horizontal
// (cross(world up, forward), normalised) so that objects placed beside the track stay level.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct SplineSample {
  glm::vec3 position{0.f};
  glm::vec3 forward{0.f, 0.f, 1.f};  // unit tangent in the direction of rising percent
  glm::vec3 right{1.f, 0.f, 0.f};
  glm::vec3 up{0.f, 1.f, 0.f};  // cross(forward, right)
  double percent = 0;

  // The rotation whose forward axis is the tangent and whose up axis is `up`.
  glm::quat Rotation() const;
};

enum class SplineDirection : signed char { Forward = 1, Backward = -1 };

}  // namespace engine
