// Schemas of the campaign (stages, levels, level rewards) and of the enemy statistics.
#include <set>

#include "data/asset_schemas.h"
#include "data/enemy_data.h"
#include "engine/schema/list_rules.h"
#include "data/stage_database.h"

namespace {

// Each Make function fills a local schema and returns it by value; the accessor of the matching
// name near the end of the file keeps the one shared copy. A nested schema is taken through its
// accessor, so the building order follows the nesting.
ObjectSchema<EnemySpawnRate> MakeEnemySpawnRateSchema() {
  ObjectSchema<EnemySpawnRate> s("EnemySpawnRate", "One entry of a level's zombie mix.");
  // The listed bosses are the types kept out of a mix, so the table of statistics covers more
  // types than a mix may name.
  s.Field("enemy", &EnemySpawnRate::enemy,
          RefersTo(EnumOf<EnemyType>({EnemyType::Boss1, EnemyType::Boss2, EnemyType::Boss3, EnemyType::Boss4,
                                      EnemyType::Boss5}),
                   "enemy type"),
          "zombie type (bosses come only with the boss fight)");
  // A fraction is lost when the weight is used: 0.9 passes this range but counts as 0. The upper
  // bound also keeps the int sum in the LevelData rule small, at most 9 * 10000 = 90000.
  s.Field("rate", &EnemySpawnRate::rate, FloatIn(0, 10000), "weight of the type in the mix (cut to an integer)");
  return s;
}

// Ranges of single values are given by the fields, while conditions that span several values are
// rules. hpBonusMultiplier and goldBonusMultiplier have no field here because they are derived:
// ComputeAuthoredMultipliers fills them from the two percentages.
ObjectSchema<LevelData> MakeLevelDataSchema() {
  ObjectSchema<LevelData> s("LevelData", "One level of a stage.");
  s.Field("level", &LevelData::level, IntIn(1, 50), "level number within its stage");
  s.Field("mapId", &LevelData::mapId, RefersTo(IntIn(1, 9999), "map id"), "key into GameConfig.maps");
  s.Field("initEnemy", &LevelData::initEnemy, IntIn(0, 500), "zombies spawned when the battle starts");
  s.Field("maxEnemy", &LevelData::maxEnemy, IntIn(1, 500), "zombies alive at most");
  s.Field("targetEnemyKill", &LevelData::targetEnemyKill, IntIn(1, 100000), "kills that win the level");
  s.Field("timeOut", &LevelData::timeOut, FloatIn(10, 3600), "time limit in seconds");
  // The growth is compounded from level to level and carried across stage ends, so editing one
  // level moves the health of the levels after it too.
  s.Field("enemyBonusHp", &LevelData::enemyBonusHp, FloatIn(-50, 100),
          "percent by which zombie health grows over the previous level");
  s.Field("bonusGold", &LevelData::bonusGold, FloatIn(-50, 100),
          "percent by which zombie gold grows over the previous level");
  s.Field("enemySpawnRate", &LevelData::enemySpawnRate, ListOf(EnemySpawnRateSchema().Spec(), 1, 9), "the zombie mix");
  // Both numbers can be within their own ranges and still clash: 300 at the start with a maximum
  // of 200 is reported here, while equal numbers pass.
  s.Rule("initEnemy is at most maxEnemy", [](RuleScope& scope, const LevelData& l) {
    if (l.initEnemy > l.maxEnemy) {
      scope.Error("/initEnemy", "expected at most maxEnemy (" + std::to_string(l.maxEnemy) + "), found " +
                                    std::to_string(l.initEnemy));
    }
  });
  s.Rule("the mix names each type once and has a whole weight above 0", [](RuleScope& scope, const LevelData& l) {
    std::set<EnemyType> seen;
    int total = 0;
    for (std::size_t i = 0; i < l.enemySpawnRate.size(); ++i) {
      const auto& rate = l.enemySpawnRate[i];
      // insert gives false for a type already in the set, so the first entry is accepted and a
      // repeat is reported at its own index.
      if (!seen.insert(rate.enemy).second) {
        scope.Error(RulePath("enemySpawnRate", i, "enemy"),
                    "expected each enemy type once in a mix, found " + EnumName(rate.enemy) + " again");
      }
      // The weights are cut one by one before adding, as they are in use: 0.9 and 0.5 add up to 0
      // and fail, while 0.9 and 1 add up to 1 and pass.
      total += static_cast<int>(rate.rate);
    }
    if (total <= 0) scope.Error("/enemySpawnRate", "expected whole weights adding up to more than 0, found 0");
  });
  return s;
}

ObjectSchema<StageData> MakeStageDataSchema() {
  ObjectSchema<StageData> s("StageData", "One stage: its levels, the last one the boss level.");
  s.Field("stage", &StageData::stage, IntIn(1, 100000), "stage number shown in the mission title");
  // Numbering from 1 without gaps matters because StageData::GetLevelData picks level n by
  // position n - 1 and does not look at the level field. At least one level is required, since
  // GenerateStage reads the last level of the last stage.
  s.Field("levels", &StageData::levels,
          NumberedBy(ListOf(LevelDataSchema().Spec(), 1, 50), &LevelData::level, "level", 1),
          "levels in order; the last one ends with the boss fight");
  return s;
}

ObjectSchema<ItemRewardMilestone> MakeItemRewardMilestoneSchema() {
  ObjectSchema<ItemRewardMilestone> s("ItemRewardMilestone", "Growth of a level reward up to a global level count.");
  s.Field("level", &ItemRewardMilestone::level, IntIn(1, 10000000), "global level count up to which this applies");
  s.Field("increaseParam", &ItemRewardMilestone::increaseParam, FloatIn(0.5f, 10),
          "growth factor per level, used as a whole percentage (1.05 gives 104)");
  return s;
}

ObjectSchema<ItemRewardData> MakeItemRewardDataSchema() {
  ObjectSchema<ItemRewardData> s("ItemRewardData", "One kind of reward for winning a level.");
  s.Field("rewardType", &ItemRewardData::rewardType, EnumOf<ItemType>({ItemType::NoAds, ItemType::Empty}),
          "what is rewarded");
  s.Field("baseQuantity", &ItemRewardData::baseQuantity, IntIn(0, 1000000000), "amount before growth");
  // The order is needed by GetLevelReward, which moves through the bands with an index that only
  // goes forward. Its last band goes on applying beyond its own level.
  s.Field("levelMilestones", &ItemRewardData::levelMilestones,
          AscendingBy(ListOf(ItemRewardMilestoneSchema().Spec(), 1, 100), &ItemRewardMilestone::level, "level", true),
          "growth per global level, by level band");
  return s;
}

ObjectSchema<StageDatabase> MakeStageDatabaseSchema() {
  ObjectSchema<StageDatabase> s("StageDatabase",
                                "The authored campaign; later stages repeat the last one with growing zombies.");
  // As with levels, lookup goes by position and not by the stage field. At least one stage is
  // needed as the pattern for the generated ones.
  s.Field("stages", &StageDatabase::stages,
          NumberedBy(ListOf(StageDataSchema().Spec(), 1, 1000), &StageData::stage, "stage", 1),
          "authored stages in order");
  s.Field("LevelItemRewards", &StageDatabase::LevelItemRewards, ListOf(ItemRewardDataSchema().Spec(), 0, 12),
          "rewards for winning a level");
  // GetLevelReward pays the first entry of a repeated type and skips the later ones with an error,
  // so a repeat here would never be paid.
  s.Rule("each reward type is listed once", [](RuleScope& scope, const StageDatabase& d) {
    std::set<ItemType> seen;
    for (std::size_t i = 0; i < d.LevelItemRewards.size(); ++i) {
      if (!seen.insert(d.LevelItemRewards[i].rewardType).second) {
        scope.Error(RulePath("LevelItemRewards", i, "rewardType"),
                    "expected each reward type once, found " + EnumName(d.LevelItemRewards[i].rewardType) + " again");
      }
    }
  });
  return s;
}

ObjectSchema<RawEnemy> MakeRawEnemySchema() {
  ObjectSchema<RawEnemy> s("RawEnemy", "One zombie type's statistics at multiplier 1.");
  s.Field("Enemy", &RawEnemy::Enemy, EnumOf<EnemyType>(), "the type");
  // Starting at 1 and not 0 keeps health above zero under the smallest growth multiplier. At the
  // top, 1e9 times MAX_GROWTH_MULTIPLIER is 1e38, still within float, so raising either limit
  // means checking the other.
  s.Field("BaseHp", &RawEnemy::BaseHp, FloatIn(1, 1e9f), "health");
  s.Field("BaseGold", &RawEnemy::BaseGold, FloatIn(0, 1e9f), "gold dropped");
  s.Field("Exp", &RawEnemy::Exp, FloatIn(0, 1e6f), "experience granted");
  s.Field("MoveSpeed", &RawEnemy::MoveSpeed, FloatIn(0.1f, 50), "walking speed (units per second)");
  s.Field("AttackSpeed", &RawEnemy::AttackSpeed, FloatIn(0.01f, 100), "attacks per second");
  s.Field("AttackRange", &RawEnemy::AttackRange, FloatIn(0.1f, 100), "distance within which it attacks");
  s.Field("AttackType", &RawEnemy::AttackType, EnumOf<AttackType>(), "melee or ranged");
  return s;
}

ObjectSchema<EnemyData> MakeEnemyDataSchema() {
  ObjectSchema<EnemyData> s("EnemyData", "Base statistics of every zombie type.");
  // The smallest and largest sizes are both the number of EnemyType members, so adding a member
  // also calls for a new row in the data.
  s.Field("Enemies", &EnemyData::Enemies,
          KeyedListOf(RawEnemySchema().Spec(), &RawEnemy::Enemy, "Enemy", "enemy type", EnumMemberCount<EnemyType>(),
                      EnumMemberCount<EnemyType>()),
          "one row per enemy type, all of them");
  return s;
}

}  // namespace

// The static is built once, on the first call, and the returned reference stays valid until
// program exit. Building on demand avoids depending on the initialisation order of globals.
// Schemas must not refer to each other in a circle, because a static's initialisation may not
// re-enter itself.
const ObjectSchema<EnemySpawnRate>& EnemySpawnRateSchema() {
  static const ObjectSchema<EnemySpawnRate> schema = MakeEnemySpawnRateSchema();
  return schema;
}
const ObjectSchema<LevelData>& LevelDataSchema() {
  static const ObjectSchema<LevelData> schema = MakeLevelDataSchema();
  return schema;
}
const ObjectSchema<StageData>& StageDataSchema() {
  static const ObjectSchema<StageData> schema = MakeStageDataSchema();
  return schema;
}
const ObjectSchema<ItemRewardMilestone>& ItemRewardMilestoneSchema() {
  static const ObjectSchema<ItemRewardMilestone> schema = MakeItemRewardMilestoneSchema();
  return schema;
}
const ObjectSchema<ItemRewardData>& ItemRewardDataSchema() {
  static const ObjectSchema<ItemRewardData> schema = MakeItemRewardDataSchema();
  return schema;
}
// The first call also builds the stage, level, spawn rate, reward and milestone schemas, unless an
// earlier call did.
const ObjectSchema<StageDatabase>& StageDatabaseSchema() {
  static const ObjectSchema<StageDatabase> schema = MakeStageDatabaseSchema();
  return schema;
}
const ObjectSchema<RawEnemy>& RawEnemySchema() {
  static const ObjectSchema<RawEnemy> schema = MakeRawEnemySchema();
  return schema;
}
const ObjectSchema<EnemyData>& EnemyDataSchema() {
  static const ObjectSchema<EnemyData> schema = MakeEnemyDataSchema();
  return schema;
}
