#pragma once
// The game's one random generator (xoshiro256**), seeded once. Our own draws instead of the
// standard distributions, so a seed gives the same game on every compiler and library.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = DEFAULT_SEED) { Seed(seed); }
  static constexpr std::uint64_t DEFAULT_SEED = 0xCAB005E5u;

  void Seed(std::uint64_t seed);
  std::uint64_t SeedValue() const { return seed_; }

  std::uint64_t NextU64();
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  std::int64_t Range64(std::int64_t minInclusive, std::int64_t maxExclusive);
  // Uniform in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  float Value();
  // Uniform in [0, 1).
  double NextDouble();
  glm::vec2 InsideUnitCircle();
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();

  // The current engine's generator.
  static Random& Current();

 private:
  std::uint64_t UniformBelow(std::uint64_t bound);
  std::uint64_t seed_ = 0;
  std::uint64_t s_[4] = {};
};

}  // namespace engine
