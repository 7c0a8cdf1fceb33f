/*
 * Computes each stat from the layered bonus sources and keeps the result in bonusStatMultipliers.
 * The getters and the damage and gold formulas only read that map, so a changed source shows
 * nowhere until its stat is recomputed. Instance() fills the map on first use; Init fills it again
 * and subscribes the handlers. A handler recomputes the affected stats first and only then passes
 * the change on to the pet manager or the power calculator.
 */
#include "progression/bonus_stat_calculator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "data/bonus_order_data.h"
#include "engine/schema/enum_names.h"
#include "data/game_config.h"
#include "data/growth.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/game_extension.h"
#include "progression/pet/pet_manager.h"
#include "progression/power_calculator.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/weapon/weapon_manager.h"

using Kestrel::Core::Runtime::EventManager;

BonusStatCalculator& BonusStatCalculator::Instance() {
  // The bus first, so that it outlives the calculator's listeners.
  EventManager::Instance();
  auto& calculator = engine::Engine::Current().Service<BonusStatCalculator>();
  // Only the first call computes. Later calls return the kept values, even if a profile or the
  // config has arrived since; Init or a change event refreshes them.
  if (!calculator.computed_) {
    calculator.bonusStatMultipliers.clear();
    calculator.CalculateAllBonusStat();
  }
  return calculator;
}

// Without Init nothing was subscribed and bus_ is null. Otherwise each listener added in Init
// needs its removal here, because the subscriptions carry this object's address.
BonusStatCalculator::~BonusStatCalculator() {
  if (!bus_) return;
  bus_->RemoveListener(this, &BonusStatCalculator::OnAttackBonusUpdate);
  bus_->RemoveListener(this, &BonusStatCalculator::OnGoldBonusUpdate);
  bus_->RemoveListener(this, &BonusStatCalculator::OnBoosterStatusChange);
  bus_->RemoveListener(this, &BonusStatCalculator::OnLevelUpBonusChange);
  bus_->RemoveListener(this, &BonusStatCalculator::OnWeaponUpdateInfos);
  bus_->RemoveListener(this, &BonusStatCalculator::OnPetUpdateInfos);
  bus_->RemoveListener(this, &BonusStatCalculator::OnUseTrainHead);
  bus_->RemoveListener(this, &BonusStatCalculator::OnUpgradeTrainHead);
}

// Computes again even if Instance() already did, which picks up data and profiles that were not
// there at first use. Setting bus_ is also what makes IsInitialized() true.
void BonusStatCalculator::Init() {
  bonusStatMultipliers.clear();
  CalculateAllBonusStat();
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &BonusStatCalculator::OnAttackBonusUpdate);
  bus_->AddListener(this, &BonusStatCalculator::OnGoldBonusUpdate);
  bus_->AddListener(this, &BonusStatCalculator::OnBoosterStatusChange);
  bus_->AddListener(this, &BonusStatCalculator::OnLevelUpBonusChange);
  bus_->AddListener(this, &BonusStatCalculator::OnWeaponUpdateInfos);
  bus_->AddListener(this, &BonusStatCalculator::OnPetUpdateInfos);
  bus_->AddListener(this, &BonusStatCalculator::OnUseTrainHead);
  bus_->AddListener(this, &BonusStatCalculator::OnUpgradeTrainHead);
}

void BonusStatCalculator::CalculateAllBonusStat() {
  // Set before the loop: a source that calls Instance() while it is being asked then gets this
  // calculator as it stands, instead of starting the whole calculation again without end.
  computed_ = true;
  for (BonusStatType type : bousStatTypes) CalculateBonusState(type);
}

// Sources within a layer add up, while layers multiply for Attack and Gold. Sources of 10 and 20
// in one layer give 1.3; in two layers they give 1.1 x 1.2 = 1.32. For the critical stats the
// layout makes no difference: a default of 5 becomes 35 either way.
void BonusStatCalculator::CalculateBonusState(BonusStatType bonusStatType) {
  auto* manager = GameManager::ExistingInstance();
  std::shared_ptr<GameConfig> config = manager ? manager->GetData<GameConfig>() : nullptr;
  std::shared_ptr<BonusOrderData> order = manager ? manager->GetData<BonusOrderData>() : nullptr;
  // Stands in when there is no game manager or no loaded config, so the critical stats still start
  // from GameConfig's own defaults.
  const GameConfig defaults;
  const GameConfig& cfg = config ? *config : defaults;

  const bool multiplies = bonusStatType == BonusStatType::Attack || bonusStatType == BonusStatType::Gold;
  float value = 1.f;
  if (bonusStatType == BonusStatType::CriticalRate) value = cfg.defaultCriticalRate;
  if (bonusStatType == BonusStatType::CriticalDmg) value = cfg.defaultCriticalDamagePercent;
  // Without the order no source is asked at all: Attack and Gold stay at 1, the critical stats at
  // their defaults.
  if (order) {
    for (const auto& layer : order->BonusOrders) {
      float sum = 0;
      for (BonusFeatureType source : layer) sum += GetBonusValue(source, bonusStatType);
      if (multiplies) {
        value *= PercentStep(sum);
      } else {
        value += sum;
      }
    }
  }
  // Written once the sum is complete, so a source that reads this stat while being asked sees the
  // previous value, not a partial one.
  bonusStatMultipliers[bonusStatType] = value;
}

void BonusStatCalculator::SetSourceProvider(BonusFeatureType source, SourceProvider provider) {
  // The enum's number is the array index. A negative number would become a huge unsigned one, so
  // the single upper check covers both ends.
  const auto index = static_cast<std::size_t>(source);
  if (index >= SOURCE_COUNT) {
    engine::Log::Error("BonusStatCalculator : SetSourceProvider : " + EnumName(source) +
                       " is not a bonus source; nothing is replaced");
    return;
  }
  providers_[index] = std::move(provider);
}

// A provider takes precedence over the built-in answer. An empty std::function tests false, which
// is how clearing a provider brings the built-in one back.
float BonusStatCalculator::GetBonusValue(BonusFeatureType bonusFeature, BonusStatType bonusStatType) const {
  const auto index = static_cast<std::size_t>(bonusFeature);
  if (index < SOURCE_COUNT && providers_[index]) return providers_[index](bonusStatType);
  switch (bonusFeature) {
    case BonusFeatureType::InBattleUpgrade:
      return InBattleUpgradeBonus(bonusStatType);
    case BonusFeatureType::PlayerLevelUp:
      return PlayerLevelUpBonus(bonusStatType);
    case BonusFeatureType::Booster:
      return BoosterBonus(bonusStatType);
    case BonusFeatureType::Pet:
      return PetBonus(bonusStatType);
    case BonusFeatureType::Weapon:
      return WeaponBonus(bonusStatType);
    case BonusFeatureType::TrainHead:
      return TrainHeadBaseBonus(bonusStatType);
    case BonusFeatureType::TrainHeadBonus:
      return TrainHeadExtraBonus(bonusStatType);
  }
  // Reached only by a value the switch does not list. The 0 leaves its layer's sum unchanged, so
  // bad order data costs a log line and not the whole stat.
  engine::Log::Error("BonusStatCalculator : " + EnumName(bonusFeature) + " is not a bonus source; it adds 0");
  return 0;
}

float BonusStatCalculator::InBattleUpgradeBonus(BonusStatType type) {
  return static_cast<float>(UpgradeManager::Instance().GetCurrentUpgradeBonus(GameExtension::ToUpgradeType(type)));
}

// Without a game manager or a player profile the level-up source adds nothing, so stats can be
// computed before the profiles exist.
float BonusStatCalculator::PlayerLevelUpBonus(BonusStatType type) {
  GameManager* gm = GameManager::ExistingInstance();
  std::shared_ptr<PlayerProfile> player = gm ? gm->GetProfile<PlayerProfile>() : nullptr;
  if (!player) return 0;
  return static_cast<float>(player->GetLevelUpBonus(GameExtension::ToLevelUpBonusType(type)));
}

// The booster manager joins the game with its feature; until then boosters raise no stat.
float BonusStatCalculator::BoosterBonus(BonusStatType) { return 0; }

// Answers 0 until the pet manager is ready. Its becoming ready recomputes nothing here; the bonus
// counts from the next recalculation on. The weapon and train-head sources work the same way.
float BonusStatCalculator::PetBonus(BonusStatType type) {
  const PetManager& pets = PetManager::Instance();
  return pets.IsReady() ? pets.GetPetBonusValue(type) : 0.f;
}

float BonusStatCalculator::WeaponBonus(BonusStatType type) {
  const WeaponManager& weapons = WeaponManager::Instance();
  return weapons.IsReady() ? weapons.GetTotalBonusValue(type) : 0.f;
}

float BonusStatCalculator::TrainHeadBaseBonus(BonusStatType type) {
  const TrainHeadManager& heads = TrainHeadManager::Instance();
  return heads.IsReady() ? heads.GetTrainBonus(type) : 0.f;
}

float BonusStatCalculator::TrainHeadExtraBonus(BonusStatType type) {
  const TrainHeadManager& heads = TrainHeadManager::Instance();
  return heads.IsReady() ? heads.GetTrainExtraBonus(type) : 0.f;
}

// Attack comes first because the power is built on it; the other order would show the power of the
// old multiplier.
void BonusStatCalculator::OnAttackBonusUpdate(AttackBonusUpdateEvent&) {
  CalculateBonusState(BonusStatType::Attack);
  RecalculateTotalPower();
}

void BonusStatCalculator::OnGoldBonusUpdate(GoldBonusUpdateEvent&) {
  // Power does not use gold.
  CalculateBonusState(BonusStatType::Gold);
}

// A booster of another type changes no multiplier, yet the pets' total and the power are still
// refreshed.
void BonusStatCalculator::OnBoosterStatusChange(BoosterStatusChange& e) {
  if (e.BoosterType == BoosterType::BonusAttack) CalculateBonusState(BonusStatType::Attack);
  if (e.BoosterType == BoosterType::BonusGold) CalculateBonusState(BonusStatType::Gold);
  // The pets' damage total reads the multiplier just recomputed; the pet manager hears of the
  // booster from here, not before the multiplier has changed.
  PetManager::Instance().OnAttackMultiplierChanged();
  RecalculateTotalPower();
}

// The event's content is not looked at, so every stat is recomputed whichever one was levelled.
void BonusStatCalculator::OnLevelUpBonusChange(LevelUpBonusChangeEvent&) {
  CalculateAllBonusStat();
  RecalculateTotalPower();
}

void BonusStatCalculator::OnWeaponUpdateInfos(WeaponUpdateInfosEvent&) {
  CalculateBonusState(BonusStatType::Attack);
  RecalculateTotalPower();
}

// Goes through the power calculator's own pet update instead of RecalculateTotalPower.
void BonusStatCalculator::OnPetUpdateInfos(PetUpdateInfosEvent&) {
  CalculateBonusState(BonusStatType::Attack);
  PowerCalculator& power = PowerCalculator::Instance();
  if (power.IsInitialized()) power.OnPetUpdated();
}

void BonusStatCalculator::OnUseTrainHead(UseTrainHeadEvent&) { OnTrainHeadChanged(); }

void BonusStatCalculator::OnUpgradeTrainHead(UpgradeTrainHeadEvent&) { OnTrainHeadChanged(); }

// Two sources, the head's base bonus and its extra bonus, are asked for every stat, so a change of
// head may move all four.
void BonusStatCalculator::OnTrainHeadChanged() {
  CalculateAllBonusStat();
  PowerCalculator& power = PowerCalculator::Instance();
  if (power.IsInitialized()) power.OnTrainHeadChanged();
}

// Until the power calculator is initialised, events still update the multipliers but the power is
// left alone.
void BonusStatCalculator::RecalculateTotalPower() {
  PowerCalculator& power = PowerCalculator::Instance();
  if (power.IsInitialized()) power.CalculateTotalPower(true);
}

// A stat never computed reads 0, not 1, which would turn damage and gold into 0. Instance() rules
// this out by computing before it returns; a calculator constructed directly must compute first.
float BonusStatCalculator::Value(BonusStatType type) const {
  auto it = bonusStatMultipliers.find(type);
  return it == bonusStatMultipliers.end() ? 0.f : it->second;
}

float BonusStatCalculator::CalculateDamage(float baseDamage) const { return baseDamage * Value(BonusStatType::Attack); }

engine::BigInteger BonusStatCalculator::CalculateGold(float baseGold) const {
  // The product in single precision, as the multiplier is kept: 1.03 x 100 gives 103, where the
  // wider product of the same floats would floor to 102.
  const float product = Value(BonusStatType::Gold) * baseGold;
  // NaN fails both range comparisons below and would reach the integer conversion, so it is caught
  // first.
  if (std::isnan(product)) return 0;
  const float gold = std::floor(product);
  // Saturate instead of the undefined conversion a huge value would make.
  if (gold <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) {
    return engine::BigInteger(std::numeric_limits<std::int32_t>::min());
  }
  // The limit is 2^31 because a float cannot hold 2147483647. The next float below is 2147483520,
  // which still fits, so whatever passes this test converts without overflow.
  if (gold >= 2147483648.0f) return engine::BigInteger(std::numeric_limits<std::int32_t>::max());
  return engine::BigInteger(static_cast<std::int32_t>(gold));
}

float BonusStatCalculator::GetCriticalRate() const { return Value(BonusStatType::CriticalRate); }
float BonusStatCalculator::GetCriticalDamagePercent() const { return Value(BonusStatType::CriticalDmg); }
// A factor, not a percentage: 1.0 means no bonus, 1.5 means half as much again.
float BonusStatCalculator::GetBonusAttack() const { return Value(BonusStatType::Attack); }
