/*
 * Declares one accessor function for each tuning data type, returning a const reference to the
 * ObjectSchema built for that type. The types are only forward-declared, which is enough to name
 * them as template arguments, so including this header does not pull in their definitions. Code
 * that goes on to read or write the fields of a type must include that type's own header as well.
 * The declarations and the accessors follow the same order, one accessor per declared type.
 */
#pragma once
// The schema of every tuning asset type: the one table per type of its fields (name, type and
// range, meaning) and cross-field rules, from which loading, remote writes and the data
// documentation are all derived.
#include "engine/schema/object_schema.h"

// Keep class or struct here the same as in the type's definition. The language accepts a mismatch,
// but MSVC encodes the keyword in mangled names, so differing declarations can fail to link.
class GameConfig;
struct ZombieData;
class StageDatabase;
struct StageData;
struct LevelData;
struct EnemySpawnRate;
struct ItemRewardData;
struct ItemRewardMilestone;
class EnemyData;
struct RawEnemy;
class WeaponData;
struct SingleWeaponData;
struct WeaponSharedMilestone;
class PetData;
struct SinglePetData;
struct PetSharedMilestone;
class TrainHeadData;
struct TrainHeadSingleData;
struct TrainUnlockInfo;
struct TrainUpgradeMilestone;
struct TrainExtraBonus;
struct TrainHeadSkillData;
class WagonData;
struct RawWagonData;
struct RawWagon;
class SlotEquipWeaponBaseData;
struct SlotEquipWeaponUnlockData;
class SlotEquipPetBaseData;
struct SlotEquipPetUnlockData;
class PlayerLevelData;
struct PlayerLevelItem;
class PlayerLevelBonusData;
struct PlayerLevelBonusItem;
class BoostersBaseData;
struct BoosterBaseData;
class IdleRewardData;
class BonusOrderData;
class UpgradeData;
struct RawUpgradeCost;
struct RawUpgradeBonus;

// Returning a reference does not instantiate ObjectSchema for the type; that happens where a
// caller first uses a member of the result. Bind the result to a const reference, since plain auto
// would ask for a copy.
const ObjectSchema<GameConfig>& GameConfigSchema();
const ObjectSchema<ZombieData>& ZombieDataSchema();

// The type is part of each function name because C++ cannot overload functions on return type
// alone.
const ObjectSchema<StageDatabase>& StageDatabaseSchema();
const ObjectSchema<StageData>& StageDataSchema();
const ObjectSchema<LevelData>& LevelDataSchema();
const ObjectSchema<EnemySpawnRate>& EnemySpawnRateSchema();
const ObjectSchema<ItemRewardData>& ItemRewardDataSchema();
const ObjectSchema<ItemRewardMilestone>& ItemRewardMilestoneSchema();
const ObjectSchema<EnemyData>& EnemyDataSchema();
const ObjectSchema<RawEnemy>& RawEnemySchema();

const ObjectSchema<WeaponData>& WeaponDataSchema();
const ObjectSchema<SingleWeaponData>& SingleWeaponDataSchema();
const ObjectSchema<WeaponSharedMilestone>& WeaponSharedMilestoneSchema();
const ObjectSchema<PetData>& PetDataSchema();
const ObjectSchema<SinglePetData>& SinglePetDataSchema();
const ObjectSchema<PetSharedMilestone>& PetSharedMilestoneSchema();
const ObjectSchema<TrainHeadData>& TrainHeadDataSchema();
const ObjectSchema<TrainHeadSingleData>& TrainHeadSingleDataSchema();
const ObjectSchema<TrainUnlockInfo>& TrainUnlockInfoSchema();
const ObjectSchema<TrainUpgradeMilestone>& TrainUpgradeMilestoneSchema();
const ObjectSchema<TrainExtraBonus>& TrainExtraBonusSchema();
const ObjectSchema<TrainHeadSkillData>& TrainHeadSkillDataSchema();
const ObjectSchema<WagonData>& WagonDataSchema();
const ObjectSchema<RawWagonData>& RawWagonDataSchema();
const ObjectSchema<RawWagon>& RawWagonSchema();
const ObjectSchema<SlotEquipWeaponBaseData>& SlotEquipWeaponBaseDataSchema();
const ObjectSchema<SlotEquipWeaponUnlockData>& SlotEquipWeaponUnlockDataSchema();
const ObjectSchema<SlotEquipPetBaseData>& SlotEquipPetBaseDataSchema();
const ObjectSchema<SlotEquipPetUnlockData>& SlotEquipPetUnlockDataSchema();

const ObjectSchema<PlayerLevelData>& PlayerLevelDataSchema();
const ObjectSchema<PlayerLevelItem>& PlayerLevelItemSchema();
const ObjectSchema<PlayerLevelBonusData>& PlayerLevelBonusDataSchema();
const ObjectSchema<PlayerLevelBonusItem>& PlayerLevelBonusItemSchema();
// This name and the next differ by a single letter but return unrelated schema types. Spelling out
// the type instead of using auto turns a mix-up into a compile error.
const ObjectSchema<BoostersBaseData>& BoostersBaseDataSchema();
const ObjectSchema<BoosterBaseData>& BoosterBaseDataSchema();
const ObjectSchema<IdleRewardData>& IdleRewardDataSchema();
const ObjectSchema<BonusOrderData>& BonusOrderDataSchema();
const ObjectSchema<UpgradeData>& UpgradeDataSchema();
const ObjectSchema<RawUpgradeCost>& RawUpgradeCostSchema();
const ObjectSchema<RawUpgradeBonus>& RawUpgradeBonusSchema();
