/*
 * Expands one seed into four words of state and turns the 64-bit values drawn from them into
 * ranges, fractions and points. Each draw comes from NextU64 and moves the shared state on, so one
 * call more or less shifts the results that follow for the same seed. The loops that reject values
 * use a varying number of draws.
 */
#include "engine/random.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/engine.h"

namespace engine {

namespace {
// Moves x on through the reference, so repeated calls walk forward from one seed. Different inputs
// give different outputs, so the four words of state cannot all be zero, a state NextU64 would
// never leave.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// Rejection sampling: no modulo bias.
std::uint64_t Random::UniformBelow(std::uint64_t bound) {
  if (bound <= 1) return 0;
  // The limit is a multiple of bound. For bound 10 the largest value leaves remainder 5, so the
  // top 6 of the 2^64 values are drawn again and the rest split evenly.
  const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound);
  std::uint64_t v;
  do { v = NextU64(); } while (v >= limit);
  return v % bound;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening first keeps the subtraction from overflowing. -2 and 3 give span 5, offsets 0 to 4
  // and results -2 to 2.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(UniformBelow(span)));
}

std::int64_t Random::Range64(std::int64_t minInclusive, std::int64_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Unsigned arithmetic wraps, so the span is right even when the difference does not fit a signed
  // 64-bit integer.
  const auto span = static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(minInclusive);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(minInclusive) + UniformBelow(span));
}

double Random::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps reaches both ends.
  return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    const float len = glm::length(p);
    // A point too close to the centre is drawn again, since dividing by a length near zero gives
    // no usable direction.
    if (len > 1e-4f) return p / len;
  }
}

Random& Random::Current() {
  if (Engine* e = Engine::CurrentOrNull()) return e->GetRandom();
  static Random fallback;
  return fallback;
}

}  // namespace engine
