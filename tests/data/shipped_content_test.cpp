// The shipped game data: it loads without a single error, and it is a complete game rather than
// placeholders (the numbers themselves are reasoned about in assets/data/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "data/bonus_order_data.h"
#include "data/boosters_base_data.h"
#include "data/enemy_data.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/pet_data.h"
#include "data/player_level_bonus_data.h"
#include "data/player_level_data.h"
#include "data/remote_config_keys.h"
#include "data/stage_database.h"
#include "data/train_head_data.h"
#include "data/upgrade_data.h"
#include "data/wagon_data.h"
#include "data/weapon_data.h"
#include "data_test_support.h"

namespace {

// Loads the shipped assets once for the whole suite and lets the tests read the one shared result.
// Tests should not change the data, because a change would still be there for the tests that run
// later.
class ShippedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This engine lives only while the assets load. The result outlives it, and each test then
    // runs under its own eng_.
    engine::Engine eng{data_test::Quiet()};
    result_ = new DataLoadResult(DataLoader::LoadAll(data_test::ShippedAssets()));
  }
  // Frees what SetUpTestSuite allocated, and clears the pointer so that it does not dangle.
  static void TearDownTestSuite() {
    delete result_;
    result_ = nullptr;
  }
  // A failed assertion here keeps the test body from running, so the bodies may use the data
  // without checking that it loaded, and the load errors are printed as the reason.
  void SetUp() override { ASSERT_TRUE(result_->Ok()) << JoinDataErrors(result_->errors); }

  template <class T>
  static std::shared_ptr<T> Get() {
    // Valid only between the suite's set-up and tear-down, while result_ is set.
    return result_->data->Get<T>();
  }

  static DataLoadResult* result_;
  // Built anew for each test and before SetUp, so lookups that log have a current log, and records
  // do not pass from test to test.
  engine::Engine eng_{data_test::Quiet()};
};

DataLoadResult* ShippedContent::result_ = nullptr;

// Mean base health weighted by spawn rate, times the level's multiplier. Rates 70 and 30 with
// health 10 and 40 give 1900 / 100 = 19, and a multiplier of 1.5 makes it 28.5. Dividing by the
// sum means the rates need not add up to 100. An empty spawn list gives 0 / 0, a NaN, which fails
// the comparisons made with it. Each enemy listed must exist in the enemy data.
double AverageHp(const LevelData& level, const EnemyData& enemies) {
  double weighted = 0;
  double total = 0;
  for (const auto& rate : level.enemySpawnRate) {
    weighted += rate.rate * enemies.GetEnemyData(rate.enemy)->BaseHp;
    total += rate.rate;
  }
  return weighted / total * level.hpBonusMultiplier;
}

}  // namespace

TEST_F(ShippedContent, LoadsWithoutErrors) { EXPECT_TRUE(result_->errors.empty()); }

TEST_F(ShippedContent, ThirtyStagesOfFiveLevelsGrowTougherAndRicher) {
  auto stages = Get<StageDatabase>();
  auto enemies = Get<EnemyData>();
  ASSERT_GE(stages->stages.size(), 30u);
  // Zombies get tougher level by level within a stage, and each stage opens above the last one's
  // opening (its boss level may be tougher still: the boss level leans to heavier zombies).
  double lastOpening = 0;
  int lastKills = 0;
  float lastGold = 0;
  for (const StageData& stage : stages->stages) {
    // An assertion and not an expectation, because front() and back() below need at least one
    // level.
    ASSERT_EQ(stage.levels.size(), 5u) << stage.stage;
    EXPECT_GT(AverageHp(stage.levels.front(), *enemies), lastOpening) << stage.stage;
    lastOpening = AverageHp(stage.levels.front(), *enemies);
    for (std::size_t i = 0; i < stage.levels.size(); ++i) {
      const LevelData& level = stage.levels[i];
      // The first level is compared only with the opening of the stage before, above; from the
      // second level on, the level just before it counts, and equal health is allowed.
      if (i > 0) {
        EXPECT_GE(AverageHp(level, *enemies), AverageHp(stage.levels[i - 1], *enemies)) << stage.stage;
      }
      // Unlike health, the gold multiplier is carried over from one stage to the next, so it may
      // not drop anywhere in the whole game.
      EXPECT_GE(level.goldBonusMultiplier, lastGold) << stage.stage << "-" << level.level;
      lastGold = level.goldBonusMultiplier;
    }
    EXPECT_GE(stage.levels.back().targetEnemyKill, lastKills) << stage.stage;
    lastKills = stage.levels.back().targetEnemyKill;
    EXPECT_GT(stage.levels.back().timeOut, stage.levels.front().timeOut) << "the boss level has more time";
  }
  // The multiplier compounds from 1 over all levels. With 30 stages of five levels, passing 1000
  // takes an average growth of about 4.7 percent per level.
  EXPECT_GT(stages->stages.back().levels.back().hpBonusMultiplier, 1000.0f);
}

TEST_F(ShippedContent, EveryEnemyTypeAndTwelveWagonLevelsWithAFlamethrower) {
  EXPECT_EQ(Get<EnemyData>()->Enemies.size(), EnumMemberCount<EnemyType>());
  const auto& wagons = Get<WagonData>()->rawData.rawWagons;
  ASSERT_EQ(wagons.size(), 12u);
  bool flame = false;
  for (std::size_t i = 1; i < wagons.size(); ++i) {
    const float before = wagons[i - 1].Damage * wagons[i - 1].AttackSpeed;
    const float now = wagons[i].Damage * wagons[i].AttackSpeed;
    // A merge turns two wagons of one level into a single wagon of the next. If each deals 10
    // damage per second, the merged one must deal more than 20, or the player would lose firepower
    // by merging. Rows start at index 0, so row i is level i + 1.
    EXPECT_GT(now, 2 * before) << "merging two wagons must pay: level " << i + 1;
  }
  // A flamethrower is recognised only by "flame" in its gun template's name, so renaming the
  // template breaks this check.
  for (const auto& wagon : wagons) flame = flame || wagon.GunTemplate.find("flame") != std::string::npos;
  EXPECT_TRUE(flame);
}

TEST_F(ShippedContent, WeaponsAndPetsCoverEveryRarity) {
  std::set<ItemTier> weaponTiers;
  std::set<ItemTier> petTiers;
  std::set<MoveType> moves;
  for (const auto& [id, weapon] : Get<WeaponData>()->weaponsData) weaponTiers.insert(weapon.Rarity);
  for (const auto& [id, pet] : Get<PetData>()->petsData) {
    petTiers.insert(pet.Rarity);
    moves.insert(pet.MoveType);
  }
  EXPECT_GE(Get<WeaponData>()->GetNumberWeapon(), 10);
  EXPECT_GE(Get<PetData>()->GetNumberPet(), 10);
  // A set keeps one entry per rarity, so matching the number of enum members means that each
  // rarity occurs at least once.
  EXPECT_EQ(weaponTiers.size(), EnumMemberCount<ItemTier>());
  EXPECT_EQ(petTiers.size(), EnumMemberCount<ItemTier>());
  EXPECT_EQ(moves.size(), 2u) << "walking and flying pets";
}

TEST_F(ShippedContent, TrainHeadsHaveEverySkillUnlockWayAndExtraBonuses) {
  auto heads = Get<TrainHeadData>();
  ASSERT_GE(heads->TrainHeads.size(), 4u);
  std::set<TrainHeadSkillType> skills;
  std::set<PriceCurrencyType> unlocks;
  for (const auto& [id, head] : heads->TrainHeads) {
    skills.insert(head.skillData.Skill);
    // Unlock ways are collected over all heads: each way checked below has to occur on some head,
    // not on each of them.
    for (const auto& way : head.UnlockInfos) unlocks.insert(way.UnlockType);
    EXPECT_FALSE(head.ExtraBonus.empty()) << head.Name;
  }
  EXPECT_TRUE(skills.contains(TrainHeadSkillType::Firework));
  EXPECT_TRUE(skills.contains(TrainHeadSkillType::Nuke));
  EXPECT_TRUE(skills.contains(TrainHeadSkillType::SwarmAttack));
  for (auto way : {PriceCurrencyType::Diamond, PriceCurrencyType::Ads, PriceCurrencyType::NewYearCheckIn,
                   PriceCurrencyType::FirstPurchaseReward}) {
    EXPECT_TRUE(unlocks.contains(way)) << EnumName(way);
  }
  // The default id is plain data, so it has to be shown to lead to a real head before that head is
  // used.
  const TrainHeadSingleData* starter = heads->GetTrainHeadById(heads->defaultTrainHeadId);
  ASSERT_NE(starter, nullptr);
  EXPECT_TRUE(starter->UnlockInfos.empty()) << "the starter head is free";
}

TEST_F(ShippedContent, ProgressionTablesAreComplete) {
  auto upgrades = Get<UpgradeData>();
  for (auto type : {UpgradeType::BuyWagon, UpgradeType::MergeWagon, UpgradeType::AttackBonus, UpgradeType::GoldBonus}) {
    // at() throws when a type has no entry at all, so a missing table fails the test just as an
    // empty one does.
    EXPECT_FALSE(upgrades->UpgradeCosts.at(type).empty());
    EXPECT_FALSE(upgrades->UpgradeBonuses.at(type).empty());
  }
  EXPECT_NE(Get<BoostersBaseData>()->GetBoosterData(BoosterType::BonusAttack), nullptr);
  EXPECT_NE(Get<BoostersBaseData>()->GetBoosterData(BoosterType::BonusGold), nullptr);
  EXPECT_GE(Get<PlayerLevelData>()->playerLevels.size(), 30u);
  EXPECT_EQ(Get<BonusOrderData>()->BonusOrders.size(), 4u);
  std::set<BonusFeatureType> sources;
  // The layers are merged into one set, so a source may stand in any of them, and one that stands
  // in several counts once.
  for (const auto& layer : Get<BonusOrderData>()->BonusOrders) sources.insert(layer.begin(), layer.end());
  EXPECT_EQ(sources.size(), EnumMemberCount<BonusFeatureType>()) << "every source counts somewhere";
  const LevelRewardList reward = Get<StageDatabase>()->GetLevelReward(1, 1);
  ASSERT_FALSE(reward.empty());
  EXPECT_EQ(reward.front().first, ItemType::Gold);
}

TEST_F(ShippedContent, TheFirstLevelIsWinnableWithTheStarterTrain) {
  // Two level-1 guns against the first level's zombies: the kill target fits the time limit
  // with room to spare even if the guns have a target only half of the time.
  auto config = Get<GameConfig>();
  auto first = Get<StageDatabase>()->GetLevelData(1, 1);
  const RawWagon* gun = Get<WagonData>()->GetWagonData(1);
  double dps = 0;
  for (int level : config->preloadWagons) dps += Get<WagonData>()->GetWagonData(level)->Damage * gun->AttackSpeed;
  // Halving the damage stands for the idle half of the time. For example, 20 damage per second
  // counts as 10, so zombies of 30 health take 3 seconds each; ten of them take 30 seconds, which
  // is under 45, three quarters of a 60 second limit.
  const double secondsPerKill = AverageHp(*first, *Get<EnemyData>()) / (0.5 * dps);
  EXPECT_LT(secondsPerKill * first->targetEnemyKill, 0.75 * first->timeOut);
  // And the first purchase is affordable from the first level's kills.
  const double gold = first->targetEnemyKill * Get<EnemyData>()->GetEnemyData(EnemyType::ZombieSmall1)->BaseGold;
  // Zero bought and a price of zero stand for a new game, so this is the price after the first
  // growth step.
  EXPECT_GE(gold, Get<UpgradeData>()->CalculateUpgradeCost(UpgradeType::BuyWagon, 1, 0, 0).ToDouble());
}

TEST_F(ShippedContent, VariantsChosenByConfigurationExist) {
  const DataCollection& collection = result_->data->Collection();
  auto config = Get<GameConfig>();
  // The indices start at 0, so an index of 2 needs at least three variants, and a count equal to
  // the index is already one too few.
  EXPECT_GT(collection.Count<StageDatabase>(), config->stageDataIndex);
  EXPECT_GT(collection.Count<UpgradeData>(), config->upgradeDataIndex);
  EXPECT_GT(collection.Count<WagonData>(), config->wagonDataIndex);
  EXPECT_GT(collection.Count<PlayerLevelData>(), config->playerLevelDataIndex);
}

// Remote values overwrite these fields at every start, with the remote defaults when nothing was
// fetched; authored values that differ would make the balance described here a fiction.
TEST_F(ShippedContent, RemoteFieldsMatchTheRemoteDefaults) {
  const auto file = data_test::ShippedAssets() / "data" / "remote_config.json";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no remote defaults shipped yet";
  std::ifstream in(file);
  const auto remote = nlohmann::json::parse(in);
  const nlohmann::json authored = [] {
    std::ifstream config(data_test::ShippedAssets() / "data" / "game_config.json");
    return nlohmann::json::parse(config);
  }();
  int compared = 0;
  for (const auto& entry : remote.at("RemoteConfigList")) {
    const RemoteKeyBinding* binding = FindRemoteKeyBinding(entry.at("key").get<std::string>(), GameConfig::TYPE_NAME);
    // Keys that belong only to other assets are passed over here and are not counted.
    if (binding == nullptr) continue;
    const std::string field(binding->field);
    // Has to come before the reads below: authored is const, and operator[] on a const json object
    // must not be given a key it lacks.
    ASSERT_TRUE(authored.contains(field)) << field;
    const std::string text = entry.at("defaultValue").get<std::string>();
    // The defaults are stored as text whatever their type, so the binding decides how the text is
    // converted before comparing. For a Bool, text other than "true" or "True" counts as false.
    switch (binding->type) {
      case RemoteValueType::Int:
        EXPECT_EQ(authored[field].get<int>(), std::stoi(text)) << field;
        break;
      case RemoteValueType::Bool:
        EXPECT_EQ(authored[field].get<bool>(), text == "true" || text == "True") << field;
        break;
      case RemoteValueType::String:
        EXPECT_EQ(authored[field].get<std::string>(), text) << field;
        break;
    }
    ++compared;
  }
  // The loop sees only keys that are in the file; without this count, a default that is absent
  // from it would go unnoticed.
  EXPECT_EQ(compared, 31);
}
