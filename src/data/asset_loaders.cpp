/*
 * Turns parsed JSON documents into shared tuning assets. Each loader picks the schema of its type
 * and passes it to LoadWith, which reads the document into a new object and drops it if the read
 * fails. LoadStageDatabase alone goes further: it derives cumulative multipliers and refuses a
 * database in which one is not finite. The loaders keep no state of their own; the caller's reader
 * carries the error reports.
 */
#include "data/asset_loaders.h"

#include <cmath>

#include "data/asset_schemas.h"
#include "data/bonus_order_data.h"
#include "data/boosters_base_data.h"
#include "data/enemy_data.h"
#include "data/game_config.h"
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

// Common body of the loaders; T is deduced from the schema, so the schema a loader picks also
// decides the type it returns. The object is filled in place, and on failure its only owner goes
// out of scope here, so a half-read asset never reaches a caller.
template <class T>
std::shared_ptr<T> LoadWith(const ObjectSchema<T>& schema, DataReader& reader, const nlohmann::json& document) {
  auto asset = std::make_shared<T>();
  if (!schema.Read(reader, document, "", *asset)) return nullptr;
  return asset;
}

}  // namespace

std::shared_ptr<GameConfig> LoadGameConfig(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(GameConfigSchema(), reader, document);
}

std::shared_ptr<StageDatabase> LoadStageDatabase(DataReader& reader, const nlohmann::json& document) {
  auto database = LoadWith(StageDatabaseSchema(), reader, document);
  if (!database) return nullptr;
  // Has to come after the successful read, since it works on the loaded levels, and before the
  // loop below, which tests the multipliers it fills in.
  database->ComputeAuthoredMultipliers();
  // The growth must stay within single precision, or zombies would get infinite health.
  bool ok = true;
  // Goes through all stages and levels instead of stopping at the first bad one, so a single load
  // reports each level that needs correcting.
  for (std::size_t s = 0; s < database->stages.size(); ++s) {
    const auto& levels = database->stages[s].levels;
    for (std::size_t l = 0; l < levels.size(); ++l) {
      // isfinite rejects infinity and NaN alike, and one bad multiplier of the two is enough to
      // fail the level.
      if (!std::isfinite(levels[l].hpBonusMultiplier) || !std::isfinite(levels[l].goldBonusMultiplier)) {
        // Both indices go into the path, so the report points at the level itself and not just at
        // its stage.
        reader.Error(RulePath("stages", s) + RulePath("levels", l),
                     "expected the health and gold growth up to here to stay finite, found it beyond single precision");
        ok = false;
      }
    }
  }
  // The database is complete by now but is withheld if a level failed, so a caller gets either one
  // with finite multipliers or null.
  return ok ? database : nullptr;
}

// This loader and those below add no checks after the schema's. LoadWith creates the object with
// make_shared, which needs the complete type, so each asset's data header must be included above.
std::shared_ptr<EnemyData> LoadEnemyData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(EnemyDataSchema(), reader, document);
}

std::shared_ptr<WeaponData> LoadWeaponData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(WeaponDataSchema(), reader, document);
}

std::shared_ptr<PetData> LoadPetData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(PetDataSchema(), reader, document);
}

std::shared_ptr<TrainHeadData> LoadTrainHeadData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(TrainHeadDataSchema(), reader, document);
}

std::shared_ptr<WagonData> LoadWagonData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(WagonDataSchema(), reader, document);
}

std::shared_ptr<SlotEquipWeaponBaseData> LoadSlotEquipWeaponBaseData(DataReader& reader,
                                                                      const nlohmann::json& document) {
  return LoadWith(SlotEquipWeaponBaseDataSchema(), reader, document);
}

std::shared_ptr<SlotEquipPetBaseData> LoadSlotEquipPetBaseData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(SlotEquipPetBaseDataSchema(), reader, document);
}

std::shared_ptr<PlayerLevelData> LoadPlayerLevelData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(PlayerLevelDataSchema(), reader, document);
}

std::shared_ptr<PlayerLevelBonusData> LoadPlayerLevelBonusData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(PlayerLevelBonusDataSchema(), reader, document);
}

std::shared_ptr<BoostersBaseData> LoadBoostersBaseData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(BoostersBaseDataSchema(), reader, document);
}

std::shared_ptr<IdleRewardData> LoadIdleRewardData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(IdleRewardDataSchema(), reader, document);
}

std::shared_ptr<BonusOrderData> LoadBonusOrderData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(BonusOrderDataSchema(), reader, document);
}

std::shared_ptr<UpgradeData> LoadUpgradeData(DataReader& reader, const nlohmann::json& document) {
  return LoadWith(UpgradeDataSchema(), reader, document);
}
