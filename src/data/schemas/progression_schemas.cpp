// Schemas of the progression tables: player levels, level-up picks, boosters, idle reward, bonus
// layers and the in-battle upgrade rows.
#include <set>

#include "data/asset_schemas.h"
#include "data/bonus_order_data.h"
#include "data/boosters_base_data.h"
#include "data/idle_reward_data.h"
#include "data/player_level_bonus_data.h"
#include "data/player_level_data.h"
#include "engine/schema/list_rules.h"
#include "data/upgrade_data.h"

namespace {

// Builds the schemas for the player's growth tables: experience, level-up picks, boosters, offline
// reward, bonus layers and upgrade rows. Builders bind fields to members with ranges, and rules
// cover what spans several rows, such as duplicates, missing kinds or too few drawable picks. The
// accessors at the end build their schema on first use and keep it in a static, and a table's
// builder reaches its row schema through such an accessor. The upgrade tables go furthest from
// their written form: flat lists of rows are checked for order and then grouped by upgrade type.
constexpr int BIG = 1000000000;

ObjectSchema<PlayerLevelItem> MakePlayerLevelItemSchema() {
  ObjectSchema<PlayerLevelItem> s("PlayerLevelItem", "Experience needed at one player level.");
  s.Field("level", &PlayerLevelItem::level, IntIn(0, 100000), "the level (its position in the list)");
  // Zero is allowed because level 0 is an unused placeholder row; the rule in the table schema
  // sets the stricter minimum for real levels.
  s.Field("exp", &PlayerLevelItem::exp, IntIn(0, BIG), "experience needed at that level");
  return s;
}

// Describes the experience table, in which a row's index and its level are the same number.
ObjectSchema<PlayerLevelData> MakePlayerLevelDataSchema() {
  ObjectSchema<PlayerLevelData> s("PlayerLevelData", "Experience per player level.");
  // Two entries are the minimum: the unused level 0 and one real level.
  s.Field("playerLevels", &PlayerLevelData::playerLevels,
          NumberedBy(ListOf(PlayerLevelItemSchema().Spec(), 2, 100000), &PlayerLevelItem::level, "level", 0),
          "levels from 0 (unused) up; later levels need 50 more each");
  s.Rule("levels from 1 need at least 2 experience (the level-up comes at the need minus one)",
         [](RuleScope& scope, const PlayerLevelData& d) {
           // Starts at 1 to skip the unused row. A need of 2 is the least that works, since the
           // level-up comes at need minus one: 2 gives 1, whereas 1 would give 0 and a level-up
           // without any experience. The loop carries on after an error, so each bad level is
           // reported.
           for (std::size_t i = 1; i < d.playerLevels.size(); ++i) {
             if (d.playerLevels[i].exp < 2) {
               scope.Error(RulePath("playerLevels", i, "exp"),
                           "expected at least 2, found " + std::to_string(d.playerLevels[i].exp));
             }
           }
         });
  return s;
}

ObjectSchema<PlayerLevelBonusItem> MakePlayerLevelBonusItemSchema() {
  ObjectSchema<PlayerLevelBonusItem> s("PlayerLevelBonusItem", "One level-up bonus pick.");
  s.Field("tier", &PlayerLevelBonusItem::tier, EnumOf<BonusStatsTier>(), "normal (free) or special (video) pick");
  s.Field("type", &PlayerLevelBonusItem::type, EnumOf<BonusStatsType>({BonusStatsType::None}), "the stat raised");
  s.Field("value", &PlayerLevelBonusItem::value, IntIn(1, 1000), "added to that stat's level-up bonus level");
  s.Field("valueType", &PlayerLevelBonusItem::valueType, EnumOf<StatsValueType>(), "how the value reads");
  // The percent is scaled by 100 into an integer weight, so 0.5 percent becomes 50. Zero is legal
  // and makes a pick that does not count as drawable in the pool rule.
  s.Field("ratePercent", &PlayerLevelBonusItem::ratePercent, FloatIn(0, 100), "weight in percent (x100 as integer)");
  return s;
}

// Describes the pool of picks. The minimum of 3 items follows from the rules: two Normal picks and
// one Special.
ObjectSchema<PlayerLevelBonusData> MakePlayerLevelBonusDataSchema() {
  ObjectSchema<PlayerLevelBonusData> s("PlayerLevelBonusData", "The pool of level-up bonus picks.");
  s.Field("items", &PlayerLevelBonusData::items, ListOf(PlayerLevelBonusItemSchema().Spec(), 3, 100), "the picks");
  s.Rule("each stat at most once per tier", [](RuleScope& scope, const PlayerLevelBonusData& d) {
    // The key is the pair of tier and stat, so the same stat may appear once as Normal and once as
    // Special. A failed insert means the pair came earlier, and the error points at the later
    // item.
    std::set<std::pair<BonusStatsTier, BonusStatsType>> seen;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
      if (!seen.insert({d.items[i].tier, d.items[i].type}).second) {
        scope.Error(RulePath("items", i, "type"), "expected each stat once per tier, found " +
                                                      EnumName(d.items[i].type) + " again in " +
                                                      EnumName(d.items[i].tier));
      }
    }
  });
  // Counts picks and not distinct stats, so it relies on the rule above to report repeats that
  // would inflate the count.
  s.Rule("two normal stats and one special stat can be drawn", [](RuleScope& scope, const PlayerLevelBonusData& d) {
    int normal = 0;
    int special = 0;
    for (const auto& item : d.items) {
      // Asks PickWeight instead of testing the percent directly, so the count follows the integer
      // weight. Picks without weight are skipped; of the rest, those not in the Normal tier count
      // as special.
      if (PlayerLevelBonusData::PickWeight(item.ratePercent) <= 0) continue;
      (item.tier == BonusStatsTier::Normal ? normal : special) += 1;
    }
    if (normal < 2) {
      scope.Error("/items", "expected at least 2 Normal stats with a weight (an offer shows two different ones), "
                            "found " + std::to_string(normal));
    }
    if (special < 1) scope.Error("/items", "expected at least 1 Special stat with a weight, found 0");
  });
  return s;
}

// The two bonus fields form a straight line: a base of 100 and a step of 10 give 130 percent at
// booster level 3. Duration is capped at 86400 seconds, which is 24 hours.
ObjectSchema<BoosterBaseData> MakeBoosterBaseDataSchema() {
  ObjectSchema<BoosterBaseData> s("BoosterBaseData", "One booster.");
  s.Field("BaseBonus", &BoosterBaseData::BaseBonus, IntIn(0, 10000), "percent at booster level 0");
  s.Field("LevelUpBonus", &BoosterBaseData::LevelUpBonus, IntIn(0, 10000), "percent added per booster level");
  s.Field("RequireAdsToLevelUp", &BoosterBaseData::RequireAdsToLevelUp, IntIn(1, 100),
          "shown videos per level (the rule uses two)");
  s.Field("Duration", &BoosterBaseData::Duration, IntIn(1, 86400), "seconds of game time per activation");
  return s;
}

ObjectSchema<BoostersBaseData> MakeBoostersBaseDataSchema() {
  ObjectSchema<BoostersBaseData> s("BoostersBaseData", "The boosters.");
  // Lists the expected keys explicitly, so a new booster type has to be added here as well.
  s.Field("BoostersData", &BoostersBaseData::BoostersData,
          EnumKeyedObjectOf(BoosterBaseDataSchema().Spec(), std::vector<BoosterType>{BoosterType::BonusAttack,
                                                                                     BoosterType::BonusGold}),
          "both boosters by type");
  return s;
}

ObjectSchema<IdleRewardData> MakeIdleRewardDataSchema() {
  ObjectSchema<IdleRewardData> s("IdleRewardData", "The offline gold reward.");
  s.Field("enemyPerMinute", &IdleRewardData::enemyPerMinute, IntIn(0, 100000),
          "weakest zombies counted as killed per offline minute");
  // The minimum is 11 because the first 10 minutes pay nothing; a cap of 10 or less would mean
  // that no absence ever earns a reward.
  s.Field("maxTimeOffline", &IdleRewardData::maxTimeOffline, IntIn(11, 100000),
          "cap on counted offline minutes (more than the 10 that pay nothing)");
  s.Field("speedEarnRewardOffline", &IdleRewardData::speedEarnRewardOffline, FloatIn(0, 1000),
          "rate factor; not read by the rules");
  return s;
}

// Describes the layers as a list of lists. With 10 and 20 percent in one layer and 50 percent in
// the next, the factors are 1.3 and 1.5, giving 1.95 in total. There may be no layers at all, but
// a layer that is present needs a source.
ObjectSchema<BonusOrderData> MakeBonusOrderDataSchema() {
  ObjectSchema<BonusOrderData> s("BonusOrderData", "How bonus sources combine.");
  s.Field("BonusOrders", &BonusOrderData::BonusOrders, ListOf(ListOf(EnumOf<BonusFeatureType>(), 1, 7), 0, 7),
          "layers in order; sources in a layer add up, layers multiply");
  s.Rule("each source in one layer only (a repeat would count it twice)",
         [](RuleScope& scope, const BonusOrderData& d) {
           // Declared outside both loops so that it spans all layers. A source repeated within its
           // own layer is caught in the same way as one repeated in another layer.
           std::set<BonusFeatureType> seen;
           for (std::size_t layer = 0; layer < d.BonusOrders.size(); ++layer) {
             for (std::size_t i = 0; i < d.BonusOrders[layer].size(); ++i) {
               if (!seen.insert(d.BonusOrders[layer][i]).second) {
                 scope.Error(RulePath("BonusOrders", layer) + "/" + std::to_string(i),
                             "expected each source once, found " + EnumName(d.BonusOrders[layer][i]) + " again");
               }
             }
           }
         });
  return s;
}

// One row of a price curve. Its UpgradeCount is the upper end of the row's reach, unlike in the
// bonus rows, where it is the lower end.
ObjectSchema<RawUpgradeCost> MakeRawUpgradeCostSchema() {
  ObjectSchema<RawUpgradeCost> s("RawUpgradeCost", "A price growth row of an upgrade.");
  s.Field("UpgradeType", &RawUpgradeCost::UpgradeType, EnumOf<UpgradeType>({UpgradeType::None}), "the upgrade");
  s.Field("BaseCost", &RawUpgradeCost::BaseCost, FloatIn(1, 1e9f), "price before the first purchase (first row)");
  s.Field("UpgradeCount", &RawUpgradeCost::UpgradeCount, IntIn(0, 1000000),
          "purchase count up to which this factor applies");
  // A float cannot hold 1.05 exactly; the nearest value is slightly smaller, so a hundred times it
  // cut to an integer is 104 and not 105.
  s.Field("IncreaseParam", &RawUpgradeCost::IncreaseParam, FloatIn(1, 10),
          "price growth per purchase, used as a whole percentage (1.05 gives 104)");
  return s;
}

// One step of a bonus curve, offered once the purchase count reaches UpgradeCount. BaseBonus is
// present in the rows but matters in the first one, as BaseCost does for prices.
ObjectSchema<RawUpgradeBonus> MakeRawUpgradeBonusSchema() {
  ObjectSchema<RawUpgradeBonus> s("RawUpgradeBonus", "A bonus step row of an upgrade.");
  s.Field("UpgradeType", &RawUpgradeBonus::UpgradeType, EnumOf<UpgradeType>({UpgradeType::None}), "the upgrade");
  s.Field("BaseBonus", &RawUpgradeBonus::BaseBonus, FloatIn(0, 10000), "bonus step before any level-up (first row)");
  s.Field("UpgradeCount", &RawUpgradeBonus::UpgradeCount, IntIn(0, 1000000),
          "purchase count from which this level-up is offered");
  s.Field("Bonus", &RawUpgradeBonus::Bonus, FloatIn(0, 10000), "bonus step once this level-up is taken");
  return s;
}

// A template so that price and bonus maps can share it; the row type plays no part, as only the
// map's keys are examined.
template <class Row>
void RequireEveryUpgrade(RuleScope& scope, const std::map<UpgradeType, std::vector<Row>>& rows,
                         std::string_view field) {
  // Names the upgrades by hand and leaves out None. A new upgrade type must be added to this list
  // and to the wording of the message. The loop does not stop at a missing type, so several can be
  // reported at once.
  for (UpgradeType type : {UpgradeType::BuyWagon, UpgradeType::MergeWagon, UpgradeType::AttackBonus,
                           UpgradeType::GoldBonus}) {
    if (!rows.contains(type)) {
      scope.Error("/" + std::string(field), "expected rows for each of BuyWagon, MergeWagon, AttackBonus, "
                                            "GoldBonus, found none for " + EnumName(type));
    }
  }
}

ObjectSchema<UpgradeData> MakeUpgradeDataSchema() {
  ObjectSchema<UpgradeData> s("UpgradeData", "Prices and bonus steps of the in-battle upgrades.");
  // Gives the group within which the counts must ascend. It is a generic lambda so that both row
  // types can use it, and the cast matches the int key type passed to AscendingWithin.
  const auto byType = [](const auto& row) { return static_cast<int>(row.UpgradeType); };
  // Order is checked per upgrade on the flat list, so rows may be interleaved: BuyWagon 10,
  // AttackBonus 5, BuyWagon 20 is in order. GroupedBy then sorts the rows into vectors by type.
  // The field name in the data differs from the member name, and error paths use the former.
  s.Field("rawUpgradeCosts", &UpgradeData::UpgradeCosts,
          GroupedBy(AscendingWithin<RawUpgradeCost, int>(ListOf(RawUpgradeCostSchema().Spec(), 4, 1000),
                                                         byType, &RawUpgradeCost::UpgradeCount, "UpgradeCount", true),
                    &RawUpgradeCost::UpgradeType, "UpgradeType"),
          "price rows of all upgrades, ascending UpgradeCount per upgrade");
  s.Field("rawUpgradeBonuss", &UpgradeData::UpgradeBonuses,
          GroupedBy(AscendingWithin<RawUpgradeBonus, int>(ListOf(RawUpgradeBonusSchema().Spec(), 4, 1000),
                                                          byType, &RawUpgradeBonus::UpgradeCount, "UpgradeCount", true),
                    &RawUpgradeBonus::UpgradeType, "UpgradeType"),
          "bonus rows of all upgrades, ascending UpgradeCount per upgrade");
  // The minimum of 4 rows does not prove that the four upgrades are covered, since all four could
  // belong to BuyWagon. This looks at the grouped maps and asks for each type.
  s.Rule("every upgrade has price rows and bonus rows", [](RuleScope& scope, const UpgradeData& d) {
    RequireEveryUpgrade(scope, d.UpgradeCosts, "rawUpgradeCosts");
    RequireEveryUpgrade(scope, d.UpgradeBonuses, "rawUpgradeBonuss");
  });
  return s;
}

}  // namespace

// Same lazy pattern as the accessors below: a single instance, built on the first call and shared
// by reference afterwards.
const ObjectSchema<PlayerLevelItem>& PlayerLevelItemSchema() {
  static const auto schema = MakePlayerLevelItemSchema();
  return schema;
}
const ObjectSchema<PlayerLevelData>& PlayerLevelDataSchema() {
  static const auto schema = MakePlayerLevelDataSchema();
  return schema;
}
const ObjectSchema<PlayerLevelBonusItem>& PlayerLevelBonusItemSchema() {
  static const auto schema = MakePlayerLevelBonusItemSchema();
  return schema;
}
const ObjectSchema<PlayerLevelBonusData>& PlayerLevelBonusDataSchema() {
  static const auto schema = MakePlayerLevelBonusDataSchema();
  return schema;
}
const ObjectSchema<BoosterBaseData>& BoosterBaseDataSchema() {
  static const auto schema = MakeBoosterBaseDataSchema();
  return schema;
}
const ObjectSchema<BoostersBaseData>& BoostersBaseDataSchema() {
  static const auto schema = MakeBoostersBaseDataSchema();
  return schema;
}
const ObjectSchema<IdleRewardData>& IdleRewardDataSchema() {
  static const auto schema = MakeIdleRewardDataSchema();
  return schema;
}
const ObjectSchema<BonusOrderData>& BonusOrderDataSchema() {
  static const auto schema = MakeBonusOrderDataSchema();
  return schema;
}
const ObjectSchema<RawUpgradeCost>& RawUpgradeCostSchema() {
  static const auto schema = MakeRawUpgradeCostSchema();
  return schema;
}
const ObjectSchema<RawUpgradeBonus>& RawUpgradeBonusSchema() {
  static const auto schema = MakeRawUpgradeBonusSchema();
  return schema;
}
// The first call also builds the price row and bonus row schemas, because the builder takes their
// Spec().
const ObjectSchema<UpgradeData>& UpgradeDataSchema() {
  static const auto schema = MakeUpgradeDataSchema();
  return schema;
}
