/*
 * Checks UpgradeProfile, which keeps a count, a bonus and a bonus milestone for each upgrade type,
 * and its round trip through the engine's preference store. The tests drive a profile by its
 * methods or plant raw entries under its keys, then compare the getters, the stored entries and
 * the number of logged lines. Load finds and reports a bad entry and Save later writes the default
 * over it, so the damage tests call them in that order.
 */
#include "progression/upgrade_profile.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs_store.h"

namespace {

// The member initialiser builds the engine before the constructor body runs, so the in-memory
// store is in place before a test makes its first profile. The profile is handed no store; it
// reaches the one of the live engine, which is why Store() and a profile see the same entries.
class UpgradeProfileTest : public ::testing::Test {
 protected:
  UpgradeProfileTest() { eng.SetPrefs(engine::PrefsStore::InMemory()); }
  engine::PrefsStore& Store() { return *eng.Prefs(); }
  std::size_t Logged(engine::LogLevel level, std::string_view containing = {}) {
    return eng.GetLog().Count(level, containing);
  }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};

TEST_F(UpgradeProfileTest, KeysAreThePrefixAndTheTypeNumber) {
  // The number is the enum's own value: 2 for AttackBonus, 127 for None, 0 for BuyWagon. It is
  // part of the saved format, so renumbering the enum would detach existing saves from their
  // types.
  EXPECT_EQ(UpgradeProfile::Key(UpgradeProfile::UPGRADE_COUNT, UpgradeType::AttackBonus), "upgrade_count_2");
  EXPECT_EQ(UpgradeProfile::Key(UpgradeProfile::UPGRADE_BONUS, UpgradeType::None), "upgrade_bonus_127");
  EXPECT_EQ(UpgradeProfile::Key(UpgradeProfile::UPGRADE_BONUS_MILESTONE, UpgradeType::BuyWagon),
            "upgrade_bonus_milestone_0");
}

TEST_F(UpgradeProfileTest, AFreshInstallHasTheDefaultsOfEveryType) {
  UpgradeProfile p;
  p.Load();
  struct Case {
    UpgradeType type;
    int bonus;
  };
  // The two wagon types start with a bonus of 1, the others in the list with 0. A milestone of -1
  // stands for none reached, which leaves 0 free to be the first one.
  for (Case c : {Case{UpgradeType::BuyWagon, 1}, Case{UpgradeType::MergeWagon, 1}, Case{UpgradeType::AttackBonus, 0},
                 Case{UpgradeType::GoldBonus, 0}, Case{UpgradeType::None, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(p.GetUpgradeCount(c.type), 0);
    EXPECT_EQ(p.GetCurrentBonus(c.type), c.bonus);
    EXPECT_EQ(p.GetBonusMilestone(c.type), -1);
  }
  EXPECT_EQ(Logged(engine::LogLevel::Error), 0u);
}

TEST_F(UpgradeProfileTest, OperationsChangeOnlyTheirType) {
  UpgradeProfile p;
  // The return value is the count after the addition, so callers need no second read. Upgrade
  // below adds one as well, which takes the count from 2 to 3.
  EXPECT_EQ(p.AddUpgradeCount(UpgradeType::GoldBonus), 1);
  EXPECT_EQ(p.AddUpgradeCount(UpgradeType::GoldBonus), 2);
  p.Upgrade(UpgradeType::GoldBonus);
  EXPECT_EQ(p.GetUpgradeCount(UpgradeType::GoldBonus), 3);
  EXPECT_EQ(p.GetUpgradeCount(UpgradeType::AttackBonus), 0);

  // The float loses its fraction towards zero: 7.9 becomes 7 and -2.9 becomes -2, where rounding
  // down would give -3.
  p.SetBonus(UpgradeType::AttackBonus, 7.9f);
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::AttackBonus), 7);
  p.SetBonus(UpgradeType::AttackBonus, -2.9f);
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::AttackBonus), -2);

  // Each call adds one to the milestone, starting from -1: first 0, then 1.
  p.LevelUpUpgrade(UpgradeType::MergeWagon);
  p.LevelUpUpgrade(UpgradeType::MergeWagon);
  EXPECT_EQ(p.GetBonusMilestone(UpgradeType::MergeWagon), 1);
  p.SetBonusMilestone(UpgradeType::BuyWagon, 4);
  EXPECT_EQ(p.GetBonusMilestone(UpgradeType::BuyWagon), 4);
  EXPECT_EQ(p.GetBonusMilestone(UpgradeType::GoldBonus), -1);
}

TEST_F(UpgradeProfileTest, ABonusNoIntHoldsIsRefusedAndTheOldOneKept) {
  UpgradeProfile p;
  p.SetBonus(UpgradeType::GoldBonus, 12);
  // Converting any of these to int is undefined in C++, so the check has to come before the cast.
  // NaN compares false with every number and 3e9 is past 2147483647; each value must be refused on
  // its own, hence four errors.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e9f, -3e9f}) {
    p.SetBonus(UpgradeType::GoldBonus, bad);
    EXPECT_EQ(p.GetCurrentBonus(UpgradeType::GoldBonus), 12);
  }
  EXPECT_EQ(Logged(engine::LogLevel::Error, "SetBonus"), 4u);
}

TEST_F(UpgradeProfileTest, TheCountStopsAtItsLimitInsteadOfOverflowing) {
  UpgradeProfile p;
  // Writing the field directly reaches the limit without that many calls. The addition must then
  // return the limit itself, unchanged, and log once.
  p.upgradeCount[UpgradeType::BuyWagon] = UpgradeProfile::MAX_UPGRADE_COUNT;
  EXPECT_EQ(p.AddUpgradeCount(UpgradeType::BuyWagon), UpgradeProfile::MAX_UPGRADE_COUNT);
  EXPECT_EQ(Logged(engine::LogLevel::Error, "AddUpgradeCount"), 1u);
}

TEST_F(UpgradeProfileTest, SaveAndLoadGiveBackEveryValue) {
  {
    // The inner scope destroys this profile before q is made, so q can get the values only from
    // the store.
    UpgradeProfile p;
    p.Load();
    for (int i = 0; i < 12; ++i) p.Upgrade(UpgradeType::AttackBonus);
    // None is counted like any other type and has its own entry under 127.
    p.Upgrade(UpgradeType::None);
    p.SetBonus(UpgradeType::AttackBonus, 66);
    p.SetBonus(UpgradeType::BuyWagon, 2);
    p.LevelUpUpgrade(UpgradeType::AttackBonus);
    p.Save();
  }
  // The fallback -5 is a value this test never stores. A key that Save left out would therefore
  // fail here instead of passing as a plausible 0 or -1.
  EXPECT_EQ(Store().GetInt("upgrade_count_2", -5), 12);
  EXPECT_EQ(Store().GetInt("upgrade_bonus_2", -5), 66);
  EXPECT_EQ(Store().GetInt("upgrade_bonus_milestone_2", -5), 0);
  EXPECT_EQ(Store().GetInt("upgrade_count_127", -5), 1);
  // Type 3 was never touched, yet its entry exists with -1: Save writes defaults too, not just
  // changed values.
  EXPECT_EQ(Store().GetInt("upgrade_bonus_milestone_3", -5), -1);

  UpgradeProfile q;
  q.Load();
  EXPECT_EQ(q.GetUpgradeCount(UpgradeType::AttackBonus), 12);
  EXPECT_EQ(q.GetCurrentBonus(UpgradeType::AttackBonus), 66);
  EXPECT_EQ(q.GetBonusMilestone(UpgradeType::AttackBonus), 0);
  EXPECT_EQ(q.GetCurrentBonus(UpgradeType::BuyWagon), 2);
  EXPECT_EQ(q.GetCurrentBonus(UpgradeType::MergeWagon), 1);
  EXPECT_EQ(q.GetUpgradeCount(UpgradeType::None), 1);
}

TEST_F(UpgradeProfileTest, ADamagedValueIsReportedKeptAsideAndReplacedByTheDefault) {
  // Text with a number at its start is refused as a whole; reading it as 12 would hide the damage.
  Store().SetString("upgrade_count_2", "12x");
  Store().SetInt("upgrade_count_3", -4);                       // below zero
  Store().SetInt("upgrade_bonus_milestone_0", -7);             // below "none"
  Store().SetLong("upgrade_bonus_1", 5'000'000'000);           // no int holds it
  Store().SetInt("upgrade_count_0", 9);                        // sound values stay
  UpgradeProfile p;
  p.Load();
  EXPECT_EQ(p.GetUpgradeCount(UpgradeType::AttackBonus), 0);
  EXPECT_EQ(p.GetUpgradeCount(UpgradeType::GoldBonus), 0);
  EXPECT_EQ(p.GetBonusMilestone(UpgradeType::BuyWagon), -1);
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::MergeWagon), 1);
  EXPECT_EQ(p.GetUpgradeCount(UpgradeType::BuyWagon), 9);
  EXPECT_EQ(Logged(engine::LogLevel::Error, "upgrade_count_2"), 1u);
  // Four damaged entries give one error each, and the sound 9 gives none.
  EXPECT_EQ(Logged(engine::LogLevel::Error), 4u);

  // The save that writes the defaults cannot erase what was there.
  p.Save();
  EXPECT_EQ(Store().GetInt("upgrade_count_2", -5), 0);
  // The old value is kept as text under its key plus a suffix, whatever kind it was stored as: the
  // int -4 comes back as "-4". A sound entry gets no such copy.
  EXPECT_EQ(Store().GetString("upgrade_count_2.unreadable"), "12x");
  EXPECT_EQ(Store().GetString("upgrade_count_3.unreadable"), "-4");
  EXPECT_EQ(Store().GetString("upgrade_bonus_milestone_0.unreadable"), "-7");
  EXPECT_EQ(Store().GetString("upgrade_bonus_1.unreadable"), "5000000000");
  EXPECT_FALSE(Store().HasKey("upgrade_count_0.unreadable"));
}

// A stored gold bonus of 2^31 - 1 percent paid the most gold an int holds for every zombie.
TEST_F(UpgradeProfileTest, ABonusBeyondItsRangeIsReportedKeptAsideAndReplacedByTheDefault) {
  // This value fits an int, so only the range check on the bonus can refuse it.
  Store().SetInt("upgrade_bonus_3", std::numeric_limits<int>::max());
  // One step past the negative edge. The type falls back to its own default of 1, not to 0.
  Store().SetInt("upgrade_bonus_0", -UpgradeProfile::MAX_BONUS - 1);
  Store().SetInt("upgrade_bonus_2", UpgradeProfile::MAX_BONUS);  // the edge is in range
  UpgradeProfile p;
  p.Load();
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::GoldBonus), 0);
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::BuyWagon), 1);
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::AttackBonus), UpgradeProfile::MAX_BONUS);
  EXPECT_EQ(Logged(engine::LogLevel::Error), 2u);
  p.Save();
  EXPECT_EQ(Store().GetString("upgrade_bonus_3.unreadable"), "2147483647");

  // Play stops at the edge too, so that a save never writes what the next load refuses.
  p.SetBonus(UpgradeType::AttackBonus, UpgradeProfile::MAX_BONUS + 8);
  // The bonus stood at the edge before this call, so the value alone would not show that the call
  // was noticed; the logged error does.
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::AttackBonus), UpgradeProfile::MAX_BONUS);
  EXPECT_EQ(Logged(engine::LogLevel::Error, "SetBonus"), 1u);
}

TEST_F(UpgradeProfileTest, ANumberStoredAsAnotherKindIsTakenWithAWarning) {
  // Blanks around the digits are accepted and the text reads as 14. The long 40 below is accepted
  // because an int can hold it.
  Store().SetString("upgrade_count_2", " 14 ");
  Store().SetLong("upgrade_bonus_2", 40);
  UpgradeProfile p;
  p.Load();
  EXPECT_EQ(p.GetUpgradeCount(UpgradeType::AttackBonus), 14);
  EXPECT_EQ(p.GetCurrentBonus(UpgradeType::AttackBonus), 40);
  EXPECT_EQ(Logged(engine::LogLevel::Warning, "UpgradeProfile"), 2u);
  EXPECT_EQ(Logged(engine::LogLevel::Error), 0u);
  p.Save();
  // Save writes the count back as an Int32, so a tolerated entry is put into the expected kind by
  // one load and save.
  EXPECT_EQ(Store().KindOf("upgrade_count_2"), engine::PrefKind::Int32);
  EXPECT_EQ(Store().GetInt("upgrade_count_2", -5), 14);
}

}  // namespace
