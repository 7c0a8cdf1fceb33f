/*
 * Exercises a weighted random picker: values go in with integer weights, the list keeps a running
 * total per entry, and a draw selects the first entry whose running total exceeds it. ValueAt
 * exposes that selection for a chosen number, so the rules can be checked exactly, while GetRandom
 * takes its number from the engine's generator. Each test therefore constructs an engine before
 * its randomizers. The generator is shared, so a non-zero seed given to a randomizer restarts it
 * for the engine too.
 */
#include "core/utils/weighted_randomizer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

using Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer;

namespace {

engine::EngineOptions Quiet(std::uint64_t seed = engine::Random::DEFAULT_SEED) {
  engine::EngineOptions o;
  o.seed = seed;
  o.consoleLog = false;
  return o;
}

enum class Kind : std::uint8_t { None = 0, Walker = 1, Runner = 2, Tank = 3 };

struct Reward {
  int id;
  std::string label;
  // Equality looks at the id alone, so rewards with different labels can count as the same entry.
  bool operator==(const Reward& other) const { return id == other.id; }
};

// Has no operator==, which leaves the address as the way to tell two of them apart.
struct Opaque {
  int id;
};

std::vector<int> Values(const WeightedRandomizer<int>& r) {
  std::vector<int> out;
  for (const auto& c : r.ElementList()) out.push_back(c.Value());
  return out;
}

}  // namespace

TEST(WeightedRandomizer, DrawLandsOnFirstEntryWhoseRunningTotalExceedsTheDraw) {
  engine::Engine eng{Quiet()};
  WeightedRandomizer<int> r(4, 0);
  r.AddOrUpdateValue(10, 3);
  r.AddOrUpdateValue(20, 0);
  r.AddOrUpdateValue(30, 5);
  r.AddOrUpdateValue(40, 2);
  ASSERT_EQ(r.TotalWeight(), 10);
  EXPECT_EQ(r.ElementList()[0].AdjustedWeight(), 3.f);
  EXPECT_EQ(r.ElementList()[1].AdjustedWeight(), 3.f);
  EXPECT_EQ(r.ElementList()[2].AdjustedWeight(), 8.f);
  EXPECT_EQ(r.ElementList()[3].AdjustedWeight(), 10.f);

  // Draw 3 is not below the first total of 3, nor below the equal total of the zero-weight 20, so
  // it lands on 30 (3 < 8). Draw 10 equals the overall total, matches no entry and gives the
  // default 0.
  const std::vector<std::pair<int, int>> cases = {
      {0, 10}, {2, 10}, {3, 30}, {7, 30}, {8, 40}, {9, 40}, {10, 0},
  };
  for (const auto& [draw, expected] : cases) {
    EXPECT_EQ(r.ValueAt(draw), expected) << "draw " << draw;
  }
}

TEST(WeightedRandomizer, UpdatingAWeightKeepsTheEntryInPlace) {
  engine::Engine eng{Quiet()};
  WeightedRandomizer<int> r;
  r.AddOrUpdateValue(1, 5);
  r.AddOrUpdateValue(2, 5);
  r.AddOrUpdateValue(3, 5);
  r.AddOrUpdateValue(1, 1);  // shrink the first entry: 2 and 3 keep their order after it

  EXPECT_EQ(Values(r), (std::vector<int>{1, 2, 3}));
  // Shrinking the first entry also moves the totals after it: 5, 10, 15 become 1, 6, 11. Draw 5
  // therefore still belongs to 2, and draw 6 is the first one for 3.
  EXPECT_EQ(r.TotalWeight(), 11);
  EXPECT_EQ(r.ValueAt(0), 1);
  EXPECT_EQ(r.ValueAt(1), 2);
  EXPECT_EQ(r.ValueAt(5), 2);
  EXPECT_EQ(r.ValueAt(6), 3);
  ASSERT_TRUE(r.TryGetValue(1).has_value());
  EXPECT_EQ(r.TryGetValue(1)->Weight(), 1);
  EXPECT_FALSE(r.TryGetValue(4).has_value());
}

TEST(WeightedRandomizer, NothingDrawableYieldsTheDefaultValue) {
  engine::Engine eng{Quiet()};
  WeightedRandomizer<int> empty;
  EXPECT_EQ(empty.GetRandom(), 0);

  WeightedRandomizer<int> zeros;
  zeros.AddOrUpdateValue(7, 0);
  zeros.AddOrUpdateValue(8, 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(zeros.GetRandom(), 0);

  WeightedRandomizer<Kind> kinds;
  kinds.AddOrUpdateValue(Kind::Runner, 0);
  EXPECT_EQ(kinds.GetRandom(), Kind::None);
}

TEST(WeightedRandomizer, AfterClearingOnlyNewEntriesAreDrawn) {
  engine::Engine eng{Quiet()};
  WeightedRandomizer<int> r;
  r.AddOrUpdateValue(1, 50);
  r.AddOrUpdateValue(2, 50);
  r.ClearElementList();
  EXPECT_TRUE(r.ElementList().empty());
  EXPECT_EQ(r.TotalWeight(), 100);  // left as it was until the next addition
  // The stale total of 100 does no harm here: with no entry left to match, the draw falls through
  // to the default.
  EXPECT_EQ(r.GetRandom(), 0);

  r.AddOrUpdateValue(3, 1);
  r.AddOrUpdateValue(4, 3);
  EXPECT_EQ(r.TotalWeight(), 4);
  for (int i = 0; i < 200; ++i) {
    const int v = r.GetRandom();
    ASSERT_TRUE(v == 3 || v == 4) << v;
  }
}

TEST(WeightedRandomizer, DrawsUseTheEngineGeneratorBelowTheTotal) {
  constexpr std::uint64_t seed = 1234;
  engine::Engine eng{Quiet(seed)};
  WeightedRandomizer<Kind> r;
  r.AddOrUpdateValue(Kind::Walker, 6);
  r.AddOrUpdateValue(Kind::Runner, 3);
  r.AddOrUpdateValue(Kind::Tank, 1);

  // Starts from the engine's seed, so it yields the same numbers as long as GetRandom takes
  // exactly one Range(0, total) per draw. An extra or missing step would put the two out of line
  // from that draw on.
  engine::Random mirror(seed);
  std::map<Kind, int> counts;
  constexpr int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const Kind k = r.GetRandom();
    ASSERT_EQ(k, r.ValueAt(mirror.Range(0, 10))) << "draw " << i;
    ++counts[k];
  }
  // A draw of 10 would give None, so its absence shows the upper bound is excluded. count() is
  // used because operator[] would insert the key.
  EXPECT_EQ(counts.count(Kind::None), 0u);
  // For a share of 0.6 over 20000 draws the standard deviation is about 0.0035, so 0.02 leaves
  // ample room.
  EXPECT_NEAR(counts[Kind::Walker] / double(draws), 0.6, 0.02);
  EXPECT_NEAR(counts[Kind::Runner] / double(draws), 0.3, 0.02);
  EXPECT_NEAR(counts[Kind::Tank] / double(draws), 0.1, 0.02);
}

TEST(WeightedRandomizer, NonZeroSeedReseedsTheGameGenerator) {
  engine::Engine eng{Quiet(99)};
  const std::uint64_t untouched = engine::Random(99).NextU64();
  WeightedRandomizer<int> keeps(8, 0);
  EXPECT_EQ(eng.GetRandom().NextU64(), untouched);

  // The engine's generator has already advanced by one value, so matching the first value of seed
  // 42 proves a restart.
  WeightedRandomizer<int> reseeds(8, 42);
  EXPECT_EQ(eng.GetRandom().NextU64(), engine::Random(42).NextU64());
}

TEST(WeightedRandomizer, ReferenceElementsMatchByTheirEquality) {
  engine::Engine eng{Quiet()};
  WeightedRandomizer<std::shared_ptr<Reward>> r;
  EXPECT_EQ(r.GetRandom(), nullptr);

  auto gold = std::make_shared<Reward>(Reward{1, "gold"});
  r.AddOrUpdateValue(gold, 5);
  r.AddOrUpdateValue(std::make_shared<Reward>(Reward{2, "gems"}), 5);
  // A different object equal to the first updates it instead of adding a third entry.
  r.AddOrUpdateValue(std::make_shared<Reward>(Reward{1, "gold again"}), 2);
  ASSERT_EQ(r.ElementList().size(), 2u);
  // shared_ptr comparison is by address, so this shows the stored object stays the original and
  // just its weight changes.
  EXPECT_EQ(r.ElementList()[0].Value(), gold);
  EXPECT_EQ(r.ElementList()[0].Weight(), 2);
  EXPECT_EQ(r.TotalWeight(), 7);

  const auto found = r.TryGetValue(std::make_shared<Reward>(Reward{2, ""}));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->Value()->label, "gems");
  EXPECT_FALSE(r.TryGetValue(nullptr).has_value());
  EXPECT_EQ(r.ValueAt(1), gold);

  // Without an equality of its own a pointee is matched by identity.
  Opaque a{1}, b{1};
  WeightedRandomizer<Opaque*> byIdentity;
  byIdentity.AddOrUpdateValue(&a, 1);
  byIdentity.AddOrUpdateValue(&b, 1);
  EXPECT_EQ(byIdentity.ElementList().size(), 2u);
}

TEST(WeightedRandomizer, NegativeWeightIsReportedAndNeverDrawn) {
  engine::Engine eng{Quiet()};
  WeightedRandomizer<int> r;
  r.AddOrUpdateValue(1, 4);
  r.AddOrUpdateValue(2, -3);
  r.AddOrUpdateValue(3, 4);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "negative weight"));
  EXPECT_EQ(r.TotalWeight(), 8);
  // The entry is kept with weight 0, giving running totals 4, 4, 8, so draw 4 skips it and reaches
  // 3.
  EXPECT_EQ(r.TryGetValue(2)->Weight(), 0);
  EXPECT_EQ(r.ValueAt(3), 1);
  EXPECT_EQ(r.ValueAt(4), 3);
}
