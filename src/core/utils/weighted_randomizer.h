#pragma once
// Weighted random choice. Entries keep their insertion order; each stores the running total of the
// weights up to and including itself, and a draw takes a uniform integer r below the total and
// lands on the first entry whose running total exceeds r. So an entry of weight w is drawn with
// probability w / total, and entries of weight 0 are never drawn.
//
// Values are matched by equality: integers and enumerations by value; for a pointer-like element
// (raw pointer, shared_ptr) whose pointee has operator==, by the pointees' equality (null only
// equals null), else by identity.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"

namespace Kestrel::Core::Runtime::WeightedRandomization {

template <class T>
class WeightedRandomizer;

template <class T>
class WeightedChance {
 public:
  WeightedChance(T value, int weight) : value_(std::move(value)), weight_(weight) {}

  const T& Value() const { return value_; }
  int Weight() const { return weight_; }
  // Running total of the weights up to and including this entry, as of the last AdjustWeight.
  float AdjustedWeight() const { return adjustedWeight_; }

 private:
  friend class WeightedRandomizer<T>;
  T value_;
  int weight_ = 0;
  float adjustedWeight_ = 0;
  // The same running total kept exactly: a float total stops telling neighbours apart past 2^24.
  std::int64_t runningTotal_ = 0;
};

namespace detail {

template <class P>
concept PointerToComparable = requires(const P& p) {
  { p == nullptr } -> std::convertible_to<bool>;
  { *p == *p } -> std::convertible_to<bool>;
} && (std::is_pointer_v<P> || requires(const P& p) { p.get(); });

template <class T>
bool ValuesEqual(const T& a, const T& b) {
  if constexpr (PointerToComparable<T>) {
    if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
    return *a == *b;
  } else {
    return a == b;
  }
}

}  // namespace detail

template <class T>
class WeightedRandomizer {
 public:
  // maxValue: the expected number of entries. A non-zero seed reseeds the game's one generator,
  // which changes every later draw of the whole game; the game passes 0.
  explicit WeightedRandomizer(int maxValue = 0, int seed = 0) {
    if (maxValue > 0) elementList_.reserve(static_cast<std::size_t>(maxValue));
    if (seed != 0) engine::Random::Current().Seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
  }

  // Replaces the weight of an equal value in place (it keeps its position), else appends.
  void AddOrUpdateValue(T value, int weight) {
    if (weight < 0) {
      engine::Log::Error("WeightedRandomizer: negative weight, using 0");
      weight = 0;
    }
    if (WeightedChance<T>* existing = Find(value)) {
      existing->weight_ = weight;
    } else {
      elementList_.emplace_back(std::move(value), weight);
    }
    AdjustWeight();
  }

  void AdjustWeight() {
    totalWeight_ = 0;
    for (auto& chance : elementList_) {
      totalWeight_ += chance.weight_;
      chance.runningTotal_ = totalWeight_;
      chance.adjustedWeight_ = static_cast<float>(totalWeight_);
    }
  }

  // A value drawn with the game's generator; T{} when nothing can be drawn.
  T GetRandom() const {
    const std::int64_t r = engine::Random::Current().Range64(0, totalWeight_);
    return ValueAt(r);
  }

  // The value a draw of r lands on: the first entry whose running total exceeds r; T{} if none.
  T ValueAt(std::int64_t r) const {
    for (const auto& chance : elementList_) {
      if (chance.runningTotal_ > r) return chance.value_;
    }
    return T{};
  }

  // The first entry equal to value, as a copy (the list may move when it grows).
  std::optional<WeightedChance<T>> TryGetValue(const T& value) const {
    for (const auto& chance : elementList_) {
      if (detail::ValuesEqual(chance.value_, value)) return chance;
    }
    return std::nullopt;
  }

  // Leaves the total as it was: the next AddOrUpdateValue recomputes it.
  void ClearElementList() { elementList_.clear(); }

  const std::vector<WeightedChance<T>>& ElementList() const { return elementList_; }
  // Sum of the weights as of the last AdjustWeight.
  std::int64_t TotalWeight() const { return totalWeight_; }

 private:
  WeightedChance<T>* Find(const T& value) {
    for (auto& chance : elementList_) {
      if (detail::ValuesEqual(chance.value_, value)) return &chance;
    }
    return nullptr;
  }

  std::vector<WeightedChance<T>> elementList_;
  std::int64_t totalWeight_ = 0;
};

}  // namespace Kestrel::Core::Runtime::WeightedRandomization
