/*
 * Pins down the decisions the simulator makes in place of a player: which upgrade to buy, when to
 * press a button, which head to unlock and which to use. Each decision is a static call on plain
 * values, so no engine or assets are needed. The tables hold near misses, one condition or one
 * unit short, so that a changed order or comparison shows up as a named case.
 */
#include "sim/sim_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/schema/enum_names.h"

using sim::ShopState;
using sim::SimPolicy;

// The order is merge, wagon, attack bonus, gold bonus, then None. A choice needs all its own
// flags, and a blocked one falls through to the next: with a pair but no money for the merge, the
// wagon is taken if it is affordable and the limit allows it.
TEST(SimPolicy, ChoosesByTheStatedOrder) {
  struct Case {
    const char* name;
    ShopState state;
    UpgradeType expected;
  };
  // Fields: canMerge, mergeAffordable, wagonAffordable, wagonLimitAllows, attackAffordable, goldAffordable.
  const Case cases[] = {
      {"everything possible: merge first", {true, true, true, true, true, true}, UpgradeType::MergeWagon},
      {"merge possible but short of its price", {true, false, true, true, true, true}, UpgradeType::BuyWagon},
      {"merge affordable but no pair", {false, true, true, true, true, true}, UpgradeType::BuyWagon},
      {"wagon affordable but the limit is reached", {false, true, true, false, true, true}, UpgradeType::AttackBonus},
      {"room for a wagon but short of its price", {false, false, false, true, true, true}, UpgradeType::AttackBonus},
      {"only the gold bonus affordable", {true, false, false, true, false, true}, UpgradeType::GoldBonus},
      {"limit reached, attack short: gold", {false, false, true, false, false, true}, UpgradeType::GoldBonus},
      {"nothing affordable", {true, false, false, true, false, false}, UpgradeType::None},
      {"a pair but nothing affordable at the limit", {true, false, true, false, false, false}, UpgradeType::None},
      {"nothing at all", {}, UpgradeType::None},
  };
  for (const Case& c : cases) {
    const UpgradeType got = SimPolicy::ChooseUpgrade(c.state);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << EnumName(got);
  }
}

// Both waits include their limit: 5.0 presses the result and 4.98 does not, 10.0 presses the boss
// button and 9.9 does not. A true first argument skips the wait for the result, while for the boss
// button it is a condition that no waiting replaces.
TEST(SimPolicy, ResultScreensAndBossButtonWaitTheirTime) {
  EXPECT_TRUE(SimPolicy::PressResult(true, 0));
  EXPECT_FALSE(SimPolicy::PressResult(false, 0));
  EXPECT_FALSE(SimPolicy::PressResult(false, 4.98));
  EXPECT_TRUE(SimPolicy::PressResult(false, 5.0));

  EXPECT_FALSE(SimPolicy::PressBossButton(true, 9.9));
  EXPECT_TRUE(SimPolicy::PressBossButton(true, 10.0));
  EXPECT_FALSE(SimPolicy::PressBossButton(false, 100.0)) << "only while the panel shows the button";
}

TEST(SimPolicy, HeadsAreUnlockedCheapestFirstWhenTheirPriceIsCovered) {
  using sim::HeadOffer;
  // Head 1 has a level, so it is already unlocked and never offered. Heads 2 and 7 share a price
  // to test the tie, and head 6 can be had either way.
  const std::vector<HeadOffer> heads = {
      {.id = 1, .level = 3},
      {.id = 2, .diamondPrice = 500},
      {.id = 3, .videoPrice = 8},
      {.id = 4, .available = false, .diamondPrice = 10},
      {.id = 6, .diamondPrice = 1500, .videoPrice = 25},
      {.id = 7, .diamondPrice = 500},
  };
  struct Case {
    const char* name;
    int diamonds;
    int videos;
    std::optional<std::pair<int, PriceCurrencyType>> expected;
  };
  const Case cases[] = {
      {"nothing covered", 499, 7, std::nullopt},
      {"the cheaper of two at the same price: the lower id", 500, 0, std::pair{2, PriceCurrencyType::Diamond}},
      {"eight videos are cheaper than 500 diamonds", 2000, 8, std::pair{3, PriceCurrencyType::Ads}},
      {"an unavailable head is never bought", 20, 0, std::nullopt},
      {"a head with two ways by videos", 0, 30, std::pair{3, PriceCurrencyType::Ads}},
  };
  for (const Case& c : cases) {
    const auto got = SimPolicy::ChooseHeadToUnlock(heads, c.diamonds, c.videos);
    // Stops on a mismatch, so that expected is known to hold a value when got does.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(got->id, c.expected->first) << c.name;
      EXPECT_EQ(got->way, c.expected->second) << c.name;
    }
  }
  std::vector<HeadOffer> onlyTwin = {{.id = 6, .diamondPrice = 1500, .videoPrice = 25}};
  EXPECT_EQ(SimPolicy::ChooseHeadToUnlock(onlyTwin, 1500, 25)->way, PriceCurrencyType::Ads) << "the lower price";
  // Exactly the price is enough; one less is not.
  EXPECT_TRUE(SimPolicy::UpgradeHeadInUse(engine::BigInteger(144), engine::BigInteger(144)));
  EXPECT_FALSE(SimPolicy::UpgradeHeadInUse(engine::BigInteger(143), engine::BigInteger(144)));
}

TEST(SimPolicy, TheHeadInUseIsTheUnlockedOneOfTheHighestRarity) {
  using sim::HeadOffer;
  // Head 5 has the highest rarity but level 0, which means locked, so it must not be chosen.
  const std::vector<HeadOffer> heads = {
      {.id = 1, .rarity = ItemTier::Common, .level = 12},
      {.id = 2, .rarity = ItemTier::Rare, .level = 1},
      {.id = 3, .rarity = ItemTier::Rare, .level = 1},
      {.id = 5, .rarity = ItemTier::Legendary, .level = 0},
  };
  EXPECT_EQ(SimPolicy::ChooseHeadToUse(heads, 1), 2) << "rarity first; the lower id on a full tie";
  EXPECT_EQ(SimPolicy::ChooseHeadToUse(heads, 3), 3) << "the head in use wins a tie";
  std::vector<HeadOffer> levelled = heads;
  // Index 2 is head 3, which now beats head 2 although head 2 is in use.
  levelled[2].level = 2;
  EXPECT_EQ(SimPolicy::ChooseHeadToUse(levelled, 2), 3) << "then the level";
  // With no heads to choose from, the one in use stays.
  EXPECT_EQ(SimPolicy::ChooseHeadToUse({}, 4), 4);
}
