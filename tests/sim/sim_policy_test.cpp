#include "sim/sim_policy.h"

#include <gtest/gtest.h>

#include "engine/schema/enum_names.h"

using sim::ShopState;
using sim::SimPolicy;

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

TEST(SimPolicy, ResultScreensAndBossButtonWaitTheirTime) {
  EXPECT_TRUE(SimPolicy::PressResult(true, 0));
  EXPECT_FALSE(SimPolicy::PressResult(false, 0));
  EXPECT_FALSE(SimPolicy::PressResult(false, 4.98));
  EXPECT_TRUE(SimPolicy::PressResult(false, 5.0));

  EXPECT_FALSE(SimPolicy::PressBossButton(true, 9.9));
  EXPECT_TRUE(SimPolicy::PressBossButton(true, 10.0));
  EXPECT_FALSE(SimPolicy::PressBossButton(false, 100.0)) << "only while the panel shows the button";
}
