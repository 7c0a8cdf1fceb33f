/*
 * Binds each asset type to its path, its schema documentation and its loading function in one
 * constant table. The templates below turn typed loaders and schemas into plain functions with the
 * uniform signatures that DataFileSpec stores, so code walking DataFiles() needs no knowledge of
 * the asset types. A load call runs the typed loader and, if that yields an asset, moves it into
 * the GameDataSet; a failed load leaves the set untouched.
 */
#include "data/data_files.h"

#include <array>

#include "data/asset_loaders.h"
#include "data/asset_schemas.h"
#include "data/bonus_order_data.h"
#include "data/boosters_base_data.h"
#include "data/enemy_data.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/idle_reward_data.h"
#include "data/pet_data.h"
#include "data/player_level_bonus_data.h"
#include "data/player_level_data.h"
#include "data/slot_equip_data.h"
#include "data/stage_database.h"
#include "data/train_head_data.h"
#include "data/upgrade_data.h"
#include "data/wagon_data.h"
#include "data/weapon_data.h"

namespace {

// Load is a template argument, not a runtime one, so each instantiation is an ordinary function
// whose address fits the load pointer of DataFileSpec. A null asset means the document had errors,
// and nothing is stored.
template <class T, std::shared_ptr<T> (*Load)(DataReader&, const nlohmann::json&)>
bool LoadOne(DataReader& reader, const nlohmann::json& document, GameDataSet& set) {
  auto asset = Load(reader, document);
  if (!asset) return false;
  set.Put(std::move(asset));
  return true;
}

// Same as LoadOne, but the asset is appended to the variants of its type. The position in that
// list is the variant number, so documents have to be loaded in the order variant_0, variant_1 and
// so on.
template <class T, std::shared_ptr<T> (*Load)(DataReader&, const nlohmann::json&)>
bool LoadVariant(DataReader& reader, const nlohmann::json& document, GameDataSet& set) {
  auto asset = Load(reader, document);
  if (!asset) return false;
  set.AddVariant(std::move(asset));
  return true;
}

// Drops the asset type from a schema, leaving a function without parameters that fits the doc
// pointer. It returns a reference, so the schema behind it has to outlive the call.
template <class T, const ObjectSchema<T>& (*Schema)()>
const SchemaDoc& DocOf() {
  return Schema().Doc();
}

// A row with hasVariants true names a folder and uses LoadVariant; a row with false names one JSON
// file and uses LoadOne. Keep the three in step when adding a row, and raise the array size with
// it: a size larger than the number of rows would leave a trailing entry with null function
// pointers. The row order is also the order of the generated documentation.
constexpr std::array<DataFileSpec, 15> FILES{{
    {GameConfig::TYPE_NAME, "data/game_config.json", false, DocOf<GameConfig, GameConfigSchema>,
     LoadOne<GameConfig, LoadGameConfig>},
    {StageDatabase::TYPE_NAME, "data/stage_database", true, DocOf<StageDatabase, StageDatabaseSchema>,
     LoadVariant<StageDatabase, LoadStageDatabase>},
    {EnemyData::TYPE_NAME, "data/enemy_data.json", false, DocOf<EnemyData, EnemyDataSchema>,
     LoadOne<EnemyData, LoadEnemyData>},
    {WagonData::TYPE_NAME, "data/wagon_data", true, DocOf<WagonData, WagonDataSchema>,
     LoadVariant<WagonData, LoadWagonData>},
    {WeaponData::TYPE_NAME, "data/weapon_data.json", false, DocOf<WeaponData, WeaponDataSchema>,
     LoadOne<WeaponData, LoadWeaponData>},
    {PetData::TYPE_NAME, "data/pet_data.json", false, DocOf<PetData, PetDataSchema>, LoadOne<PetData, LoadPetData>},
    {TrainHeadData::TYPE_NAME, "data/train_head_data.json", false, DocOf<TrainHeadData, TrainHeadDataSchema>,
     LoadOne<TrainHeadData, LoadTrainHeadData>},
    {SlotEquipWeaponBaseData::TYPE_NAME, "data/slot_equip_weapon_base_data.json", false,
     DocOf<SlotEquipWeaponBaseData, SlotEquipWeaponBaseDataSchema>,
     LoadOne<SlotEquipWeaponBaseData, LoadSlotEquipWeaponBaseData>},
    {SlotEquipPetBaseData::TYPE_NAME, "data/slot_equip_pet_base_data.json", false,
     DocOf<SlotEquipPetBaseData, SlotEquipPetBaseDataSchema>, LoadOne<SlotEquipPetBaseData, LoadSlotEquipPetBaseData>},
    {UpgradeData::TYPE_NAME, "data/upgrade_data", true, DocOf<UpgradeData, UpgradeDataSchema>,
     LoadVariant<UpgradeData, LoadUpgradeData>},
    {PlayerLevelData::TYPE_NAME, "data/player_level_data", true, DocOf<PlayerLevelData, PlayerLevelDataSchema>,
     LoadVariant<PlayerLevelData, LoadPlayerLevelData>},
    {PlayerLevelBonusData::TYPE_NAME, "data/player_level_bonus_data.json", false,
     DocOf<PlayerLevelBonusData, PlayerLevelBonusDataSchema>, LoadOne<PlayerLevelBonusData, LoadPlayerLevelBonusData>},
    {BoostersBaseData::TYPE_NAME, "data/boosters_base_data.json", false,
     DocOf<BoostersBaseData, BoostersBaseDataSchema>, LoadOne<BoostersBaseData, LoadBoostersBaseData>},
    {IdleRewardData::TYPE_NAME, "data/idle_reward_data.json", false, DocOf<IdleRewardData, IdleRewardDataSchema>,
     LoadOne<IdleRewardData, LoadIdleRewardData>},
    {BonusOrderData::TYPE_NAME, "data/bonus_order_data.json", false, DocOf<BonusOrderData, BonusOrderDataSchema>,
     LoadOne<BonusOrderData, LoadBonusOrderData>},
}};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const DataFileSpec> DataFiles() { return FILES; }
