#pragma once
// The rules of the four in-battle upgrades: the price of the next purchase of each, the purchase
// itself with its refusals, the bonus it brings and the level-ups offered for a video.
//
// Promises:
// - Prices are not stored: Init prices a type bought c times from zero over c + 1 steps, and each
//   purchase grows the cached price by one step.
// - A refused purchase changes nothing: no gold, count, price or bonus moves and no event is
//   raised. Refusals the player caused are shown as tooltips; refusals that come from missing
//   pieces (no battle, no data, not initialised) are logged as errors.
// - Buying or merging wagons needs the running battle (SetBattle); without one it is refused.
//   If the battle cannot start a merge after the purchase was paid, the purchase is undone (gold
//   refunded) and refused.
// - An attack or gold purchase raises AttackBonusUpdateEvent or GoldBonusUpdateEvent.
// - A purchase by video (isAdsBuy) skips the payment and the wagon action; the caller adds or
//   merges the wagons once the video has been watched.
//
// One per engine (Instance()); the service manager calls Init once the profiles are loaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "progression/progression_events.h"
#include "data/enums/progression_enums.h"
#include "data/upgrade_data.h"
#include "engine/big_integer.h"
#include "progression/upgrade_battle.h"
#include "progression/upgrade_profile.h"

class PlayerProfile;

class UpgradeManager {
 public:
  static constexpr std::string_view NO_WAGONS_TO_MERGE = "No wagons to merge !";
  static constexpr std::string_view WAGON_LIMIT_REACHED = "You have reached the wagon limit !";

  static UpgradeManager& Instance();

  struct Links {
    // The tooltip panel's ShowTooltip. Unset: the refusal text is logged as info.
    std::function<void(const std::string&)> showTooltip;
  };
  Links links;

  std::shared_ptr<PlayerProfile> playerProfile;
  std::shared_ptr<UpgradeProfile> upgradeProfile;
  std::shared_ptr<const UpgradeData> upgradeData;
  std::map<UpgradeType, engine::BigInteger> upgradeCosts;
  static constexpr auto upgradeTypes = UpgradeProfile::upgradeTypes;
  AttackBonusUpdateEvent attackBonusUpdateEvent;
  GoldBonusUpdateEvent goldBonusUpdateEvent;

  // With the game manager's registered PlayerProfile, UpgradeProfile and UpgradeData.
  void Init();
  // With the given instances; a missing one is logged and every purchase is refused.
  void Init(std::shared_ptr<PlayerProfile> player, std::shared_ptr<UpgradeProfile> upgrades,
            std::shared_ptr<const UpgradeData> data);
  bool IsReady() const { return playerProfile && upgradeProfile && upgradeData; }

  // The battle that adds and merges wagons; null when no battle runs.
  void SetBattle(IUpgradeBattle* battle) { battle_ = battle; }
  IUpgradeBattle* Battle() const { return battle_; }

  // The cached price of the next purchase (0 before Init).
  engine::BigInteger GetUpgradeCost(UpgradeType type) const;
  // 0 for None (and before Init), else the stored bonus.
  int GetCurrentUpgradeBonus(UpgradeType type) const;
  // The bonus after one more purchase.
  int GetNextUpgradeBonus(UpgradeType type) const;
  bool CanUpgrade(UpgradeType type) const;
  bool CheckUpgrade(UpgradeType upgradeType, bool isAdsBuy);
  // The level-up on offer now, or null.
  const RawUpgradeBonus* CheckShowOfferLevelUp(UpgradeType type) const;
  // The bonus row of the last level-up taken, or null.
  const RawUpgradeBonus* GetCurrentUpgradeLevelData(UpgradeType type) const;
  // milestone + 1; the wagon upgrades take the new step at once, the percentage upgrades from
  // their next purchase.
  void LevelUpUpgrade(UpgradeType type);

 private:
  bool HasCostRows(UpgradeType type) const;
  void ShowTooltip(std::string_view text) const;
  // Puts back what a gold purchase changed before its merge failed, gold included.
  void UndoPurchase(UpgradeType type, int count, int bonus, const engine::BigInteger& cost);

  IUpgradeBattle* battle_ = nullptr;
};
