/*
 * Sells the in-battle upgrades: Init caches the next price of each type, and CheckUpgrade runs one
 * purchase from refusal to effect. CheckUpgrade makes its tests first, then takes the gold, then
 * moves count, price and bonus, and last asks the battle for wagons or raises an event. The order
 * matters because a refused purchase must leave nothing changed; the one failure that comes after
 * payment, a merge that does not start, goes through UndoPurchase. Counts, bonuses and milestones
 * live in the UpgradeProfile, while the price cache lives here and has to be kept in step with
 * them.
 */
#include "progression/upgrade_manager.h"

#include "app/game_manager.h"
#include "engine/schema/enum_names.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"

namespace {

// The type list also holds members that are not for sale, such as None. Init gives them a price
// entry like the others, so this test is what keeps them from being bought.
bool IsPurchasable(UpgradeType type) {
  return type == UpgradeType::BuyWagon || type == UpgradeType::MergeWagon || type == UpgradeType::AttackBonus ||
         type == UpgradeType::GoldBonus;
}

void Refuse(UpgradeType type, const std::string& why) {
  engine::Log::Error("UpgradeManager : the purchase of " + EnumName(type) + " is refused : " + why);
}

}  // namespace

UpgradeManager& UpgradeManager::Instance() { return engine::Engine::Current().Service<UpgradeManager>(); }

void UpgradeManager::Init() {
  GameManager* gm = GameManager::ExistingInstance();
  if (!gm) {
    engine::Log::Error("UpgradeManager : Init : no GameManager; no upgrade can be bought");
    // Passing nulls drops the instances of an earlier Init, so IsReady turns false and
    // CheckUpgrade refuses at its first test.
    Init(nullptr, nullptr, nullptr);
    return;
  }
  Init(gm->GetProfile<PlayerProfile>(), gm->GetProfile<UpgradeProfile>(), gm->GetData<UpgradeData>());
}

void UpgradeManager::Init(std::shared_ptr<PlayerProfile> player, std::shared_ptr<UpgradeProfile> upgrades,
                          std::shared_ptr<const UpgradeData> data) {
  playerProfile = std::move(player);
  upgradeProfile = std::move(upgrades);
  upgradeData = std::move(data);
  if (!playerProfile) engine::Log::Error("UpgradeManager : Init : no PlayerProfile; no upgrade can be bought");
  if (!upgradeProfile) engine::Log::Error("UpgradeManager : Init : no UpgradeProfile; no upgrade can be bought");
  if (!upgradeData) engine::Log::Error("UpgradeManager : Init : no UpgradeData; no upgrade can be bought");

  // A repeated Init may bring another profile, whose counts do not match the old prices.
  upgradeCosts.clear();
  for (UpgradeType type : upgradeTypes) {
    if (!upgradeProfile || !upgradeData) {
      // A placeholder, not a free offer: CheckUpgrade stops at IsReady before it reads this price.
      upgradeCosts[type] = 0;
      continue;
    }
    if (IsPurchasable(type) && !HasCostRows(type)) {
      engine::Log::Error("UpgradeManager : UpgradeData has no cost rows for " + EnumName(type) +
                         "; it cannot be bought");
    }
    // The next purchase is number count + 1. With 3 bought, this asks for step 4 starting from
    // step 0 and cost 0, since no earlier price is at hand.
    const int count = upgradeProfile->GetUpgradeCount(type);
    upgradeCosts[type] = upgradeData->CalculateUpgradeCost(type, count + 1, 0, 0);
  }
}

// A type listed with an empty row set counts as having no price, the same as a type that is not
// listed.
bool UpgradeManager::HasCostRows(UpgradeType type) const {
  if (!upgradeData) return false;
  auto it = upgradeData->UpgradeCosts.find(type);
  return it != upgradeData->UpgradeCosts.end() && !it->second.empty();
}

void UpgradeManager::ShowTooltip(std::string_view text) const {
  if (links.showTooltip) {
    links.showTooltip(std::string(text));
  } else {
    engine::Log::Info(text);
  }
}

engine::BigInteger UpgradeManager::GetUpgradeCost(UpgradeType type) const {
  auto it = upgradeCosts.find(type);
  return it == upgradeCosts.end() ? engine::BigInteger(0) : it->second;
}

int UpgradeManager::GetCurrentUpgradeBonus(UpgradeType type) const {
  if (type == UpgradeType::None || !upgradeProfile) return 0;
  return upgradeProfile->GetCurrentBonus(type);
}

// Works from the stored bonus and milestone, not from the purchase count, and stores nothing
// itself. CheckUpgrade and LevelUpUpgrade pass the result to SetBonus.
int UpgradeManager::GetNextUpgradeBonus(UpgradeType type) const {
  if (!upgradeProfile || !upgradeData) return 0;
  return upgradeData->CalculateUpgradeBonus(type, upgradeProfile->GetCurrentBonus(type),
                                            upgradeProfile->GetBonusMilestone(type));
}

// Looks at the gold alone. True does not promise a purchase: the battle, the wagon limit, the cost
// rows and the count limit are tested only in CheckUpgrade.
bool UpgradeManager::CanUpgrade(UpgradeType type) const {
  return playerProfile && playerProfile->CanConsumeGold(GetUpgradeCost(type));
}

// True means that count, price and bonus have moved on. The readiness test comes first because the
// later ones dereference the profiles and the data.
bool UpgradeManager::CheckUpgrade(UpgradeType upgradeType, bool isAdsBuy) {
  if (!IsReady()) {
    Refuse(upgradeType, "the upgrade manager has no profiles or data (Init)");
    return false;
  }
  if (!IsPurchasable(upgradeType)) {
    Refuse(upgradeType, "it is not an upgrade that can be bought");
    return false;
  }
  if (!HasCostRows(upgradeType)) {
    // Without a price it would be free forever.
    Refuse(upgradeType, "UpgradeData has no cost rows for it");
    return false;
  }
  // Tested before payment: at the limit AddUpgradeCount would leave the count as it is, and the
  // gold would be spent for nothing.
  if (upgradeProfile->GetUpgradeCount(upgradeType) >= UpgradeProfile::MAX_UPGRADE_COUNT) {
    Refuse(upgradeType, "the purchase count is at its limit");
    return false;
  }
  const bool needsBattle = upgradeType == UpgradeType::BuyWagon || upgradeType == UpgradeType::MergeWagon;
  // Also guards the two tests below, which call the battle without a null check.
  if (needsBattle && !battle_) {
    Refuse(upgradeType, "no battle is running to add or merge the wagons");
    return false;
  }
  if (upgradeType == UpgradeType::MergeWagon && !battle_->CanMerge()) {
    ShowTooltip(NO_WAGONS_TO_MERGE);
    return false;
  }
  // The whole batch has to fit. With a limit of 20 and 18 wagons on the train, a bonus of 2 passes
  // (2 < 2 is false) and a bonus of 3 is refused.
  if (upgradeType == UpgradeType::BuyWagon &&
      playerProfile->maxWagonCount - battle_->WagonCount() < GetCurrentUpgradeBonus(UpgradeType::BuyWagon)) {
    ShowTooltip(WAGON_LIMIT_REACHED);
    return false;
  }
  // A copy, because the cache entry is overwritten below while this amount is still needed for the
  // next price and for a refund.
  const engine::BigInteger price = GetUpgradeCost(upgradeType);
  if (!isAdsBuy && !playerProfile->ConsumeGold(price)) return false;  // the profile shows "Not enough gold !"

  // Taken before anything moves, so that UndoPurchase can put them back.
  const int oldCount = upgradeProfile->GetUpgradeCount(upgradeType);
  const int oldBonus = upgradeProfile->GetCurrentBonus(upgradeType);
  const int count = upgradeProfile->AddUpgradeCount(upgradeType);
  // Grows the price by one step from the one just used: a third purchase makes count 3 and asks
  // for step 4 from step 3 at this price.
  upgradeCosts[upgradeType] = upgradeData->CalculateUpgradeCost(upgradeType, count + 1, count, price);
  // Stored before the switch, so the battle and the event listeners already find the new bonus.
  upgradeProfile->SetBonus(upgradeType, GetNextUpgradeBonus(upgradeType));

  switch (upgradeType) {
    case UpgradeType::BuyWagon:
      if (!isAdsBuy) battle_->AddWagons();
      break;
    case UpgradeType::MergeWagon:
      // The short circuit keeps a video purchase away from the undo, so gold is refunded only
      // where it was paid.
      if (!isAdsBuy && !battle_->MergeWagons()) {
        UndoPurchase(upgradeType, oldCount, oldBonus, price);
        Refuse(upgradeType, "the battle could not start the merge; the gold is refunded");
        return false;
      }
      break;
    case UpgradeType::AttackBonus:
      attackBonusUpdateEvent.Trigger();
      break;
    case UpgradeType::GoldBonus:
      goldBonusUpdateEvent.Trigger();
      break;
    default:
      break;
  }
  return true;
}

// Writes the count directly, since AddUpgradeCount can only raise it. The cost serves twice, as
// the restored price and as the refunded gold.
void UpgradeManager::UndoPurchase(UpgradeType type, int count, int bonus, const engine::BigInteger& cost) {
  upgradeProfile->upgradeCount[type] = count;
  upgradeProfile->SetBonus(type, bonus);
  upgradeCosts[type] = cost;
  playerProfile->AddGold(cost);
}

const RawUpgradeBonus* UpgradeManager::CheckShowOfferLevelUp(UpgradeType type) const {
  if (!upgradeProfile || !upgradeData) return nullptr;
  return upgradeData->FindLevelUpBonus(type, upgradeProfile->GetUpgradeCount(type),
                                       upgradeProfile->GetBonusMilestone(type));
}

const RawUpgradeBonus* UpgradeManager::GetCurrentUpgradeLevelData(UpgradeType type) const {
  if (!upgradeProfile || !upgradeData) return nullptr;
  return upgradeData->GetBonusMilestone(type, upgradeProfile->GetBonusMilestone(type));
}

void UpgradeManager::LevelUpUpgrade(UpgradeType type) {
  if (!upgradeProfile || !upgradeData) {
    engine::Log::Error("UpgradeManager : LevelUpUpgrade : no UpgradeProfile or UpgradeData; " + EnumName(type) +
                       " is not levelled up");
    return;
  }
  // The milestone has to rise first: GetNextUpgradeBonus reads it, and would otherwise work out
  // the wagon bonus for the old level.
  upgradeProfile->LevelUpUpgrade(type);
  if (type == UpgradeType::BuyWagon || type == UpgradeType::MergeWagon) {
    upgradeProfile->SetBonus(type, GetNextUpgradeBonus(type));
  }
}
