/*
 * Entry points that turn JSON documents into tuning assets, kept apart from the asset definitions.
 * The caller parses the document, supplies the reader, and calls the loader for the type it wants.
 * The returned pointer must be tested for null before use.
 */
#pragma once
// One loader per tuning asset type: validates a parsed JSON document against the type's schema
// and builds the asset. Problems are reported through the reader; nullptr when there were any.
#include <memory>

#include <nlohmann/json_fwd.hpp>

// Declarations are enough here, as shared_ptr and references may name incomplete types in a
// function signature. Code that uses an asset's members must include that type's own header.
class DataReader;
class GameConfig;
class StageDatabase;
class EnemyData;
class WeaponData;
class PetData;
class TrainHeadData;
class WagonData;
class SlotEquipWeaponBaseData;
class SlotEquipPetBaseData;
class PlayerLevelData;
class PlayerLevelBonusData;
class BoostersBaseData;
class IdleRewardData;
class BonusOrderData;
class UpgradeData;

// Each successful call builds a new object, so loading the same document twice gives two separate
// assets.
std::shared_ptr<GameConfig> LoadGameConfig(DataReader& reader, const nlohmann::json& document);
// Also fills the authored levels' cumulative health and gold multipliers.
std::shared_ptr<StageDatabase> LoadStageDatabase(DataReader& reader, const nlohmann::json& document);
// The loaders share one parameter list, so the compiler cannot notice a document passed to the
// wrong one; only the schema check at run time can.
std::shared_ptr<EnemyData> LoadEnemyData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<WeaponData> LoadWeaponData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<PetData> LoadPetData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<TrainHeadData> LoadTrainHeadData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<WagonData> LoadWagonData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<SlotEquipWeaponBaseData> LoadSlotEquipWeaponBaseData(DataReader& reader,
                                                                      const nlohmann::json& document);
std::shared_ptr<SlotEquipPetBaseData> LoadSlotEquipPetBaseData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<PlayerLevelData> LoadPlayerLevelData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<PlayerLevelBonusData> LoadPlayerLevelBonusData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<BoostersBaseData> LoadBoostersBaseData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<IdleRewardData> LoadIdleRewardData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<BonusOrderData> LoadBonusOrderData(DataReader& reader, const nlohmann::json& document);
std::shared_ptr<UpgradeData> LoadUpgradeData(DataReader& reader, const nlohmann::json& document);
