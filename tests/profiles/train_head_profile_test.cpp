/*
 * Checks how the train head profile combines the catalogue of heads with the player's stored
 * levels. Ids and levels are stored as two comma-separated lists matched by position; a load goes
 * through the catalogue, takes the stored level of each head by its id, and falls back to a
 * first-run level where there is none. Bonus, damage and upgrade price are not stored but derived
 * from the level. A test therefore prepares the catalogue and the stored keys first and calls Load
 * afterwards.
 */
#include "profiles/train_head_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/train_head_data.h"
#include "prefs_fixture.h"
#include "profiles/player_prefs.h"

namespace {

// Holds a catalogue of four heads, two free and two locked, and the profile under test. The
// profile reads the catalogue through a link to this fixture, so changes to it belong before Load.
class TrainHeadProfileTest : public PrefsFixture {
 protected:
  TrainHeadProfileTest() {
    AddHead(1, {});                                          // a free starter
    AddHead(2, {{PriceCurrencyType::Diamond, 500}});
    AddHead(3, {{PriceCurrencyType::None, 0}});              // free as well
    // A price of 0 does not make a head free: in another currency than None it stays locked at
    // level 0.
    AddHead(4, {{PriceCurrencyType::NewYearCheckIn, 0}});
  }

  // Apart from id, name and ways to unlock, the heads are alike. The bonus is 5 plus 2 for each
  // level above the first, the damage 40 plus 15.
  void AddHead(int id, std::vector<TrainUnlockInfo> ways) {
    TrainHeadSingleData head;
    head.Id = id;
    head.Name = "Head " + std::to_string(id);
    head.BaseBonusValue = 5;
    head.BaseBonusIncreaseByLevelUp = 2;
    head.UnlockInfos = std::move(ways);
    head.BaseUpgradeCost = 100;
    head.UpgradeMilestones = {{1000, 1.2f}};
    head.skillData.Skill = TrainHeadSkillType::Firework;
    head.skillData.BaseDamage = 40;
    head.skillData.DmgIncreaseByLevelUp = 15;
    data.TrainHeads[id] = head;
  }

  TrainHeadProfile& Load() {
    // Starts from an empty profile, which also clears the link, so the link is set again before
    // loading.
    profile = {};
    profile.links.trainHeadData = [this] { return &data; };
    profile.Load();
    return profile;
  }

  std::vector<std::pair<int, int>> Levels() {
    std::vector<std::pair<int, int>> out;
    for (const auto& [id, info] : profile.TrainHeadInfos) out.emplace_back(id, info.level);
    return out;
  }

  TrainHeadData data;
  TrainHeadProfile profile;
};

using HeadLevels = std::vector<std::pair<int, int>>;

TEST_F(TrainHeadProfileTest, AFirstRunUnlocksTheFreeHeadsAndUsesTheDefaultEvenWhenLocked) {
  // Head 2 costs diamonds and stays at level 0, yet it is in use because the catalogue names it as
  // the default.
  data.defaultTrainHeadId = 2;
  Load();
  EXPECT_EQ(Levels(), (HeadLevels{{1, 1}, {2, 0}, {3, 1}, {4, 0}}));
  EXPECT_EQ(profile.usingTrainHeadId, 2);
  const TrainHeadInfo& head = profile.TrainHeadInfos.at(3);
  EXPECT_EQ(head.currentBonus, 5);
  EXPECT_EQ(head.nextBonus, 7);
  EXPECT_EQ(head.skillInfo.level, 1);
  EXPECT_EQ(head.skillInfo.Damage, 40);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TrainHeadProfileTest, HeadsAddedAfterTheFirstSaveAreAddedAndStoredLevelsKeptById) {
  // The ids are not in catalogue order. Matched by position, head 2 has level 4 and head 1 has
  // level 7; ignoring the ids would swap them.
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_ID, "2,1");
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_LEVEL, "4,7");
  Load();
  EXPECT_EQ(Levels(), (HeadLevels{{1, 7}, {2, 4}, {3, 1}, {4, 0}})) << "3 and 4 by the first-run rule";
  EXPECT_EQ(profile.TrainHeadInfos.at(1).skillInfo.Damage, 40 + 6 * 15);
  profile.Save();
  EXPECT_EQ(PlayerPrefs::GetString(TrainHeadProfile::TRAIN_HEAD_ID, ""), "1,2,3,4");
  EXPECT_EQ(PlayerPrefs::GetString(TrainHeadProfile::TRAIN_HEAD_LEVEL, ""), "7,4,1,0");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TrainHeadProfileTest, AMissingOrUnreadableLevelTakesTheFirstRunLevelOfThatHeadAlone) {
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_ID, "1,2,3,4");
  // The x spoils head 2 alone and the 9 still belongs to head 3. Head 4 has no entry, so both 2
  // and 4 take their first-run level of 0.
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_LEVEL, "6,x,9");
  Load();
  EXPECT_EQ(Levels(), (HeadLevels{{1, 6}, {2, 0}, {3, 9}, {4, 0}}));
  EXPECT_EQ(PlayerPrefs::GetString("train_head_lvl.unreadable", ""), "6,x,9");
}

TEST_F(TrainHeadProfileTest, LevelsOutOfRangeAreClamped) {
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_ID, "1,2");
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_LEVEL, "-3,5000");
  Load();
  // Clamped to 0, although head 1 would have level 1 on a first run: a readable level is
  // corrected, not replaced.
  EXPECT_EQ(profile.TrainHeadInfos.at(1).level, 0);
  EXPECT_EQ(profile.TrainHeadInfos.at(2).level, TrainHeadProfile::MAX_LEVEL);
}

TEST_F(TrainHeadProfileTest, AnUnknownStoredHeadIsKeptAndAnUnknownHeadInUseFallsBackToTheDefault) {
  // Head 9 is not in the catalogue. Its level is held apart and written back behind the known
  // heads, so a save does not lose it.
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_ID, "9,1");
  PlayerPrefs::SetString(TrainHeadProfile::TRAIN_HEAD_LEVEL, "3,2");
  PlayerPrefs::SetInt(TrainHeadProfile::USING_TRAIN_HEAD, 9);
  Load();
  EXPECT_FALSE(profile.TrainHeadInfos.contains(9));
  EXPECT_EQ(profile.unknownHeads, (std::vector<std::pair<int, int>>{{9, 3}}));
  EXPECT_EQ(profile.usingTrainHeadId, 1);
  EXPECT_EQ(PlayerPrefs::GetString("using_train_head.unreadable", ""), "9");
  EXPECT_EQ(Errors("stored head 9 is not in the catalogue"), 1u);
  EXPECT_EQ(profile.GetTrainHeadInfo(9), nullptr);
  EXPECT_EQ(Errors("Not found train head info: 9"), 1u);
  profile.Save();
  EXPECT_EQ(PlayerPrefs::GetString(TrainHeadProfile::TRAIN_HEAD_ID, ""), "1,2,3,4,9");
  EXPECT_EQ(PlayerPrefs::GetString(TrainHeadProfile::TRAIN_HEAD_LEVEL, ""), "2,0,1,0,3");
}

// With an empty catalogue a save writes no keys at all, so it cannot put empty lists in place of
// stored progress.
TEST_F(TrainHeadProfileTest, WithoutHeadsNothingIsSaved) {
  data.TrainHeads.clear();
  Load();
  profile.Save();
  EXPECT_FALSE(PlayerPrefs::HasKey(TrainHeadProfile::TRAIN_HEAD_ID));
  EXPECT_FALSE(PlayerPrefs::HasKey(TrainHeadProfile::USING_TRAIN_HEAD));
}

// The head's own values, derived from its level and the catalogue.
TEST_F(TrainHeadProfileTest, UpgradePricesGrowOnceAtTheEndAndExtraBonusesUnlockByLevel) {
  // Set before Load, which builds the head's values from the catalogue.
  data.TrainHeads[1].ExtraBonus = {{5, BonusStatType::Gold, 5}, {10, BonusStatType::Attack, 10},
                                   {5, BonusStatType::Gold, 3}};
  Load();
  TrainHeadInfo& head = profile.TrainHeadInfos.at(1);
  // 100 x 120 x 120 / 10000, then 172.8 and 207.36 cut.
  EXPECT_EQ(head.upgradeCost, engine::BigInteger(144));
  head.LevelUp();
  EXPECT_EQ(head.upgradeCost, engine::BigInteger(172));
  head.LevelUp();
  // The cut is made once, on the full product: 100 x 1.2 four times is 207.36. Growing the already
  // cut 172 would give 206.
  EXPECT_EQ(head.upgradeCost, engine::BigInteger(207));
  // At level 3 neither limit is reached. Two more level-ups bring the head to 5.
  EXPECT_TRUE(head.extraBonuses.empty());
  head.LevelUp();
  head.LevelUp();
  ASSERT_EQ(head.level, 5);
  EXPECT_EQ(head.UnlockedExtraBonus(BonusStatType::Gold), 8) << "both level-5 Gold bonuses";
  EXPECT_EQ(head.UnlockedExtraBonus(BonusStatType::Attack), 0) << "the level-10 one is not reached";
  EXPECT_EQ(head.skillInfo.Damage, 40 + 4 * 15);
  EXPECT_EQ(head.currentBonus, 5 + 4 * 2);
}

}  // namespace
