/*
 * Checks how stage data grows past the authored stages and how level counts and rewards are worked
 * out. A test first builds a database through Authored, which fills in the cumulative health and
 * gold multipliers; a stage number past the last authored one then yields a generated stage that
 * carries the growth on. The multiplier comparisons use exact float equality, so the order in
 * which factors are multiplied is part of what is pinned. Changing the bonuses of a level
 * afterwards calls for ComputeAuthoredMultipliers again, since the products are stored in the
 * levels.
 */
#include "data/stage_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "data_test_support.h"

namespace {

// The level number feeds just two fields, the number itself and the kill target: level 1 needs 11
// kills, level 5 needs 15. The bonuses are percentages, so 4.7 means a factor of 1.047.
LevelData Level(int number, float hpBonus, float goldBonus) {
  LevelData level;
  level.level = number;
  level.mapId = 1;
  level.initEnemy = 3;
  level.maxEnemy = 6;
  level.targetEnemyKill = 10 + number;
  level.timeOut = 60;
  level.enemyBonusHp = hpBonus;
  level.bonusGold = goldBonus;
  level.enemySpawnRate = {{EnemyType::ZombieSmall1, 70}, {EnemyType::ZombieBig1, 30}};
  return level;
}

// `count` authored stages of five levels with growth that differs per level, so that a walk in the
// wrong order or over the wrong levels gives other floats.
StageDatabase Authored(int count) {
  StageDatabase database;
  for (int s = 1; s <= count; ++s) {
    StageData stage;
    stage.stage = s;
    // Health growth repeats from stage to stage (4.7, 6.4, 8.1, 9.8 and 11.5 percent), while gold
    // growth also depends on the stage: level 1 gives 3.9 percent in stage 1 and 4.9 in stage 2.
    for (int l = 1; l <= 5; ++l) stage.levels.push_back(Level(l, 3.0f + 1.7f * l, 2.0f + 0.9f * l + s));
    database.stages.push_back(stage);
  }
  // Runs after the last stage is in place, because a level's multiplier is the product over the
  // levels before it as well as its own.
  database.ComputeAuthoredMultipliers();
  return database;
}

// A milestone pairs the last level count it covers, counted across stages, with the growth factor
// applied per level up to there.
ItemRewardData Reward(ItemType type, int base, std::vector<ItemRewardMilestone> milestones) {
  return ItemRewardData{type, base, std::move(milestones)};
}

// Gives -1 for a type that is not in the list, so a missing reward cannot pass for one of the
// positive amounts expected here.
engine::BigInteger RewardOf(const LevelRewardList& rewards, ItemType type) {
  for (const auto& [t, amount] : rewards) {
    if (t == type) return amount;
  }
  return -1;
}

}  // namespace

TEST(StageDatabase, AuthoredMultipliersCompoundEveryLevelFromOne) {
  const StageDatabase database = Authored(2);
  // The running products are not reset between stages. Level 1-1 has a health multiplier of 1.047,
  // level 1-2 has 1.047 * 1.064, about 1.114, and stage 2 goes on from the value of 1-5.
  float hp = 1;
  float gold = 1;
  for (const auto& stage : database.stages) {
    for (const auto& level : stage.levels) {
      hp *= 1.0f + level.enemyBonusHp / 100.0f;
      gold *= 1.0f + level.bonusGold / 100.0f;
      EXPECT_EQ(level.hpBonusMultiplier, hp);
      EXPECT_EQ(level.goldBonusMultiplier, gold);
    }
  }
}

TEST(StageDatabase, GeneratedStageRepeatsTheLastAuthoredStageWithGrowthOnTop) {
  engine::Engine eng{data_test::Quiet()};
  StageDatabase database = Authored(30);
  // This reference stays usable across the lookup below because a generated stage is not appended
  // to `stages`; growing that vector could move its elements and leave the reference dangling.
  const StageData& last = database.stages.back();
  const StageData* stage = database.GetStageData(31);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->stage, 31);
  ASSERT_EQ(stage->levels.size(), last.levels.size());
  // Stage 31 starts from the cumulative value of 30-5, so its first level is that value times
  // 1.047 and not 1.047 alone.
  float hp = last.levels.back().hpBonusMultiplier;
  for (std::size_t i = 0; i < stage->levels.size(); ++i) {
    const LevelData& level = stage->levels[i];
    EXPECT_EQ(level.targetEnemyKill, last.levels[i].targetEnemyKill);
    EXPECT_EQ(level.enemySpawnRate.size(), last.levels[i].enemySpawnRate.size());
    hp *= 1.0f + last.levels[i].enemyBonusHp / 100.0f;
    EXPECT_EQ(level.hpBonusMultiplier, hp) << i;
  }
  // The authored stage itself is untouched by the copy.
  EXPECT_EQ(database.stages.back().stage, 30);
  // Compares addresses: the second lookup must hand out the same object, so callers can hold on to
  // the pointer between these lookups.
  EXPECT_EQ(database.GetStageData(31), stage) << "cached, not rebuilt";
}

TEST(StageDatabase, GeneratedStagesAskedForInAnyOrderGiveTheSameMultipliers) {
  engine::Engine eng{data_test::Quiet()};
  StageDatabase inTurn = Authored(30);
  for (int s = 31; s <= 36; ++s) ASSERT_NE(inTurn.GetStageData(s), nullptr);
  StageDatabase jumping = Authored(30);
  // Begins with the farthest stage and then moves back and forth, so a result that leaned on the
  // stage asked for just before would show up as a different float.
  for (int s : {36, 33, 31, 35, 32, 34}) ASSERT_NE(jumping.GetStageData(s), nullptr);
  StageDatabase farFirst = Authored(30);
  // Here stage 34 is built first; 31 to 33 are then asked for after it, and 35 and 36 after those.
  ASSERT_NE(farFirst.GetStageData(34), nullptr);
  for (int s = 31; s <= 36; ++s) {
    for (int l = 1; l <= 5; ++l) {
      const LevelData* a = inTurn.GetLevelData(s, l);
      const LevelData* b = jumping.GetLevelData(s, l);
      const LevelData* c = farFirst.GetLevelData(s, l);
      EXPECT_EQ(a->hpBonusMultiplier, b->hpBonusMultiplier) << s << "-" << l;
      EXPECT_EQ(a->goldBonusMultiplier, b->goldBonusMultiplier) << s << "-" << l;
      EXPECT_EQ(a->hpBonusMultiplier, c->hpBonusMultiplier) << s << "-" << l;
      EXPECT_EQ(a->goldBonusMultiplier, c->goldBonusMultiplier) << s << "-" << l;
    }
  }
  // Growth must also rise across a stage border, from the last level of 35 to the first level of
  // 36.
  EXPECT_GT(inTurn.GetLevelData(36, 1)->hpBonusMultiplier, inTurn.GetLevelData(35, 5)->hpBonusMultiplier);
}

// The test stages grow health by some 47 % a stage, so single precision ran out at stage 229 and
// zombies got infinite health; generated growth saturates instead.
TEST(StageDatabase, GeneratedStagesStayFiniteAndGrowingUpToTheLastStageAnIntHolds) {
  engine::Engine eng{data_test::Quiet()};
  StageDatabase database = Authored(30);
  float lastHp = 0;
  float lastGold = 0;
  // The stages must be listed in ascending order, because lastHp and lastGold carry over from one
  // stage to the next.
  for (int stage : {31, 206, 229, 1000, 100000, 999999, std::numeric_limits<int>::max()}) {
    const StageData* data = database.GetStageData(stage);
    ASSERT_NE(data, nullptr);
    for (const LevelData& level : data->levels) {
      SCOPED_TRACE(testing::Message() << stage << "-" << level.level);
      // Equality is allowed, since multipliers that have reached the cap stay level instead of
      // rising.
      ASSERT_GE(level.hpBonusMultiplier, lastHp);
      ASSERT_GE(level.goldBonusMultiplier, lastGold);
      // The cap has to leave room for the base health multiplied in below: a float ends near
      // 3.4e38, so with a base of 1e9 the multiplier must stay under about 3.4e29.
      ASSERT_LE(level.hpBonusMultiplier, StageDatabase::MAX_GROWTH_MULTIPLIER);
      ASSERT_LE(level.goldBonusMultiplier, StageDatabase::MAX_GROWTH_MULTIPLIER);
      // The largest base health the enemy table allows keeps a finite health.
      ASSERT_TRUE(std::isfinite(1e9f * level.hpBonusMultiplier));
      lastHp = level.hpBonusMultiplier;
      lastGold = level.goldBonusMultiplier;
    }
  }
  EXPECT_EQ(lastHp, StageDatabase::MAX_GROWTH_MULTIPLIER);

  // Shrinking growth stops above zero, where any hit still kills.
  StageDatabase shrinking = Authored(1);
  // Five halvings make a stage shrink health to 1/32, which a float would soon round to zero
  // without a lower limit.
  for (LevelData& level : shrinking.stages[0].levels) level.enemyBonusHp = -50;
  // Needed because the levels still hold the products of the old bonuses, and generated stages
  // continue from those.
  shrinking.ComputeAuthoredMultipliers();
  const LevelData* far = shrinking.GetLevelData(100000, 5);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->hpBonusMultiplier, StageDatabase::MIN_GROWTH_MULTIPLIER);
}

// A stored stage of 2^31 - 1 used to walk every stage in between at each start (85 s).
TEST(StageDatabase, AnyGeneratedStageIsBuiltAtOnce) {
  engine::Engine eng{data_test::Quiet()};
  StageDatabase database = Authored(30);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NE(database.GetStageData(std::numeric_limits<int>::max()), nullptr);
  // Lies one below the stage just built, so growing onward from that result cannot serve it. The
  // time limit covers both lookups together.
  ASSERT_NE(database.GetStageData(std::numeric_limits<int>::max() - 1), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds{500});
}

TEST(StageDatabase, InvalidStageAndLevelLogTheirTextsAndGiveNothing) {
  engine::Engine eng{data_test::Quiet()};
  StageDatabase database = Authored(2);
  EXPECT_EQ(database.GetStageData(0), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Invalid stage number"));
  // Stages and levels count from 1. With five levels, 6 is the first number past the end, and the
  // 0 tried next is the last one before the start.
  EXPECT_EQ(database.GetLevelData(1, 6), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Invalid level number"));
  EXPECT_EQ(database.GetLevelData(1, 0), nullptr);
  ASSERT_NE(database.GetLevelData(2, 5), nullptr);
  EXPECT_TRUE(database.stages[0].IsLastLevel(5));
  EXPECT_FALSE(database.stages[0].IsLastLevel(4));
  // A bad stage number yields a count of 0, so a loop from 1 up to the count simply does not run.
  EXPECT_EQ(database.GetLevelCountAtStage(0), 0);
}

TEST(StageDatabase, LevelCountAndItsInverseAgreeAcrossAuthoredAndGeneratedStages) {
  engine::Engine eng{data_test::Quiet()};
  StageDatabase database = Authored(3);
  // Uneven stages catch arithmetic that assumes five levels everywhere. The multipliers of stage 3
  // still include the removed level, but this test does not read them.
  database.stages[1].levels.pop_back();  // stage 2 has four levels
  EXPECT_EQ(database.GetLevelCount(1, 3), 3);
  EXPECT_EQ(database.GetLevelCount(2, 1), 6);
  // Five levels of stage 1, four of stage 2 and the first of stage 3 make 10.
  EXPECT_EQ(database.GetLevelCount(3, 1), 10);
  EXPECT_EQ(database.GetLevelCount(5, 2), 5 + 4 + 5 + 5 + 2);
  EXPECT_EQ(database.GetLevelCountAtStage(2), 4);
  // Stage 40 is generated from stage 3, the last authored one, and so has its five levels rather
  // than the four of stage 2.
  EXPECT_EQ(database.GetLevelCountAtStage(40), 5);
  for (int stage = 1; stage <= 12; ++stage) {
    for (int level = 1; level <= database.GetLevelCountAtStage(stage); ++level) {
      const int count = database.GetLevelCount(stage, level);
      // Round trip: turning a position into a count and back must give the same position, also at
      // stage borders and past the three authored stages.
      EXPECT_EQ(database.GetStageAndLevelByLevelCount(count), std::make_pair(stage, level)) << count;
    }
  }
  // Counts start at 1, so 0 has no position; the pair (0, 0) marks the failure.
  EXPECT_EQ(database.GetStageAndLevelByLevelCount(0), std::make_pair(0, 0));
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Invalid level count"));
}

TEST(StageDatabase, FiveLevelStagesGiveTheWorkedLevelCounts) {
  StageDatabase database = Authored(30);
  EXPECT_EQ(database.GetLevelCount(3, 1), 11);
  EXPECT_EQ(database.GetStageAndLevelByLevelCount(11), std::make_pair(3, 1));
  // A multiple of five is the last level of its stage, not level 0 of the next: 10 is 2-5 and 11
  // is 3-1. The 1000 below lies past the 150 authored levels.
  EXPECT_EQ(database.GetStageAndLevelByLevelCount(10), std::make_pair(2, 5));
  EXPECT_EQ(database.GetStageAndLevelByLevelCount(1000), std::make_pair(200, 5));
  EXPECT_EQ(database.GetLevelCount(200, 5), 1000);
}

TEST(StageDatabase, RewardGrowsByTheWholePercentAndTruncatesEveryStep) {
  StageDatabase database = Authored(30);
  database.LevelItemRewards = {Reward(ItemType::Gold, 100, {{1000, 1.1f}})};
  // The first level already gets one growth step: 100 * 110 / 100 = 110, not the base of 100.
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 1), ItemType::Gold), 110);
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 2), ItemType::Gold), 121);
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 3), ItemType::Gold), 133);  // 133.1 truncated
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 4), ItemType::Gold), 146);  // from 133, not from 133.1
}

// As a float, 1.05 is stored slightly below its value, so times 100 it truncates to 104 percent.
// Thus 10000 becomes 10400 and then 10816; rounding to 105 would give 10500 and 11025.
TEST(StageDatabase, RewardFactorOfOnePointZeroFiveAppliesAsOneHundredFour) {
  StageDatabase database = Authored(30);
  database.LevelItemRewards = {Reward(ItemType::Diamond, 10000, {{1000, 1.05f}})};
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 1), ItemType::Diamond), 10400);
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 2), ItemType::Diamond), 10816);
}

TEST(StageDatabase, RewardMilestonesApplyUpToTheirLevelThenTheLastOneHolds) {
  StageDatabase database = Authored(30);
  database.LevelItemRewards = {
      Reward(ItemType::Gold, 1000, {{2, 1.1f}, {3, 1.2f}, {4, 1.5f}}),
      Reward(ItemType::TrainTicket, 3, {{1000, 1.0f}}),
  };
  // Levels 1-2 at 110, level 3 at 120, level 4 and beyond at 150.
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 2), ItemType::Gold), 1210);
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 3), ItemType::Gold), 1452);
  // The last milestone ends at level 4, yet level 5 keeps its factor: 1452 becomes 2178 and then
  // 3267.
  EXPECT_EQ(RewardOf(database.GetLevelReward(1, 5), ItemType::Gold), 1452 * 150 / 100 * 150 / 100);
  // Level 2-1 is level count 6. The list keeps the configured order, and a factor of 1.0 leaves
  // the 3 tickets as they are.
  const LevelRewardList rewards = database.GetLevelReward(2, 1);
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].first, ItemType::Gold);
  EXPECT_EQ(rewards[1].second, 3);
}

TEST(StageDatabase, ARewardTypeListedTwiceIsLoggedAndCountedOnce) {
  engine::Engine eng{data_test::Quiet()};
  StageDatabase database = Authored(1);
  database.LevelItemRewards = {Reward(ItemType::Gold, 10, {{10, 1.0f}}), Reward(ItemType::Gold, 99, {{10, 1.0f}})};
  const LevelRewardList rewards = database.GetLevelReward(1, 1);
  ASSERT_EQ(rewards.size(), 1u);
  // The first entry wins: the result is 10, neither the 99 of the second entry nor a sum.
  EXPECT_EQ(rewards[0].second, 10);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Level reward Gold listed twice"));
}

TEST(StageData, CloneIsDeep) {
  StageDatabase database = Authored(1);
  StageData copy = database.stages[0].Clone();
  // Changes a value inside the nested spawn list as well as a plain field, since a copy that
  // shared the list would alter the database too.
  copy.levels[0].enemySpawnRate[0].rate = 1;
  copy.levels[0].initEnemy = 99;
  EXPECT_EQ(database.stages[0].levels[0].enemySpawnRate[0].rate, 70);
  EXPECT_EQ(database.stages[0].levels[0].initEnemy, 3);
  EXPECT_EQ(database.stages[0].GetLevelData(6), nullptr);
}
