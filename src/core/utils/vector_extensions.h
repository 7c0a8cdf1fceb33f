#pragma once
#include <glm/vec3.hpp>

namespace Kestrel::Core::Runtime::Extensions {

class VectorExtensions {
 public:
  // A copy of v with its y replaced.
  static glm::vec3 SetY(glm::vec3 v, float y) {
    v.y = y;
    return v;
  }
};

}  // namespace Kestrel::Core::Runtime::Extensions
