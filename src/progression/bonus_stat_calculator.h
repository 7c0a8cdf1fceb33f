#pragma once
// Folds the player's bonus sources into four effective values: the attack and gold multipliers,
// the critical chance and the critical damage bonus (both in percent).
//
// Promises:
// - Attack and Gold start at 1.0, CriticalRate and CriticalDmg at GameConfig's defaults; each layer
//   of BonusOrderData sums its sources' contributions, which multiply (1 + sum / 100) into Attack
//   and Gold and add to the critical values. A source listed in two layers counts in both.
// - One calculator per engine (Instance()), created on first use with every value computed, so a
//   unit set up before the service manager finds its starting values. Only Init (run by the
//   service manager) subscribes to the change events; until then the values stay as computed.
// - After Init: AttackBonusUpdateEvent recomputes Attack, GoldBonusUpdateEvent Gold,
//   BoosterStatusChange the booster's stat, LevelUpBonusChangeEvent all four,
//   WeaponUpdateInfosEvent Attack, PetUpdateInfosEvent Attack and the pets' power,
//   UseTrainHeadEvent and UpgradeTrainHeadEvent all four and the train's power; each but the gold
//   update then recomputes the total power (with its change popup) once the power calculator
//   is initialised. Listeners run in the order they subscribed, so Init must come before the
//   units that read the values on the same events (the service manager runs it before a battle).
// - The pets' damage total reads the attack multiplier: after a booster's stat is recomputed the
//   pet manager is told (OnAttackMultiplierChanged), so its total sees the new value.
// - Each source's contribution comes from one place: the built-in answer below, or a provider set
//   with SetSourceProvider (the source's manager when it joins the game, or a test). The booster,
//   pet, weapon and train-head sources answer 0 until their managers provide them.
#include <array>
#include <cstddef>
#include <functional>
#include <map>

#include "progression/progression_events.h"
#include "data/enums/bonus_enums.h"
#include "engine/big_integer.h"
#include "profiles/player_profile_events.h"
#include "progression/pet/pet_events.h"
#include "progression/train_head/train_head_events.h"
#include "progression/weapon/weapon_events.h"

namespace Kestrel::Core::Runtime {
class EventManager;
}

class BonusStatCalculator {
 public:
  // One source's contribution to a stat, in percent.
  using SourceProvider = std::function<float(BonusStatType)>;

  static BonusStatCalculator& Instance();

  BonusStatCalculator() = default;
  ~BonusStatCalculator();
  BonusStatCalculator(const BonusStatCalculator&) = delete;
  BonusStatCalculator& operator=(const BonusStatCalculator&) = delete;

  std::map<BonusStatType, float> bonusStatMultipliers;
  static constexpr std::array<BonusStatType, 4> bousStatTypes{BonusStatType::Attack, BonusStatType::Gold,
                                                              BonusStatType::CriticalRate, BonusStatType::CriticalDmg};

  void Init();
  bool IsInitialized() const { return bus_ != nullptr; }
  void CalculateAllBonusStat();
  void CalculateBonusState(BonusStatType bonusStatType);
  float GetBonusValue(BonusFeatureType bonusFeature, BonusStatType bonusStatType) const;

  // Replaces the contribution of one source; an empty provider puts the built-in one back.
  // Recomputes nothing: the caller raises the source's change event or recalculates.
  void SetSourceProvider(BonusFeatureType source, SourceProvider provider);

  float CalculateDamage(float baseDamage) const;
  engine::BigInteger CalculateGold(float baseGold) const;
  float GetCriticalRate() const;
  float GetCriticalDamagePercent() const;
  float GetBonusAttack() const;

  // --- the built-in contributions, one per source ---------------------------------------------
  // The AttackBonus / GoldBonus upgrade's current bonus (UpgradeManager).
  static float InBattleUpgradeBonus(BonusStatType type);
  // The player's level of the matching level-up bonus stat (PlayerProfile).
  static float PlayerLevelUpBonus(BonusStatType type);
  // No BoosterManager yet: 0.
  static float BoosterBonus(BonusStatType type);
  // The owned pets' bonus (PetManager).
  static float PetBonus(BonusStatType type);
  // The owned and equipped weapons' bonus (WeaponManager).
  static float WeaponBonus(BonusStatType type);
  // The head in use: its base bonus, and its unlocked extra bonuses (TrainHeadManager).
  static float TrainHeadBaseBonus(BonusStatType type);
  static float TrainHeadExtraBonus(BonusStatType type);

  // --- change events (after Init) --------------------------------------------------------------
  void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
  void OnGoldBonusUpdate(GoldBonusUpdateEvent& e);
  void OnBoosterStatusChange(BoosterStatusChange& e);
  void OnLevelUpBonusChange(LevelUpBonusChangeEvent& e);
  void OnWeaponUpdateInfos(WeaponUpdateInfosEvent& e);
  void OnPetUpdateInfos(PetUpdateInfosEvent& e);
  void OnUseTrainHead(UseTrainHeadEvent& e);
  void OnUpgradeTrainHead(UpgradeTrainHeadEvent& e);

 private:
  static constexpr std::size_t SOURCE_COUNT = EnumMembers<BonusFeatureType>::ALL.size();

  float Value(BonusStatType type) const;
  void RecalculateTotalPower();
  void OnTrainHeadChanged();

  bool computed_ = false;
  std::array<SourceProvider, SOURCE_COUNT> providers_{};
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};
