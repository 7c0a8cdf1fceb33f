/*
 * Works directly on the profile's train-head entries and keeps a list of rows that point into
 * them. Init must run first, as it stores the profile, player and catalogue and builds the rows. A
 * change runs its checks, takes payment where there is a price, alters the profile, and only then
 * raises its event and logs analytics, so listeners already see the new state. The bonus and power
 * getters look up the head in use on every call and cache nothing.
 */
#include "progression/train_head/train_head_manager.h"

#include <string>

#include "app/game_manager.h"
#include "engine/schema/enum_names.h"
#include "data/train_head_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/progression_analytics.h"

namespace {

void Refuse(const std::string& why) { engine::Log::Error("TrainHeadManager : " + why); }

}  // namespace

TrainHeadManager& TrainHeadManager::Instance() { return engine::Engine::Current().Service<TrainHeadManager>(); }

void TrainHeadManager::Init() {
  GameManager* gm = GameManager::ExistingInstance();
  if (!gm) {
    Refuse("Init : no GameManager; no train head can be used");
    // Passing nulls also drops whatever an earlier Init stored, so IsReady turns false and no old
    // rows remain.
    Init(nullptr, nullptr, nullptr);
    return;
  }
  Init(gm->GetProfile<TrainHeadProfile>(), gm->GetProfile<PlayerProfile>(), gm->GetData<TrainHeadData>());
}

void TrainHeadManager::Init(std::shared_ptr<TrainHeadProfile> profile, std::shared_ptr<PlayerProfile> player,
                            std::shared_ptr<const TrainHeadData> data) {
  trainHeadProfile = std::move(profile);
  playerProfile = std::move(player);
  trainHeadData = std::move(data);
  if (!trainHeadProfile) Refuse("Init : no TrainHeadProfile; no train head can be used");
  if (!trainHeadData) Refuse("Init : no TrainHeadData; no train head can be used");
  // The old rows point into the previous profile's entries, so they go even when no new profile
  // follows. A missing catalogue does not stop the rows from being built, but IsReady stays false.
  trainHeadItemData.clear();
  if (!trainHeadProfile) return;
  int index = 0;
  for (auto& [id, info] : trainHeadProfile->TrainHeadInfos) {
    // The row keeps the address of the profile's own entry, which is why the loop binds by
    // reference: a later unlock or level-up shows through the row without a copy.
    trainHeadItemData.push_back({.mIndex = index++, .info = &info});
  }
  RefreshRows();
}

bool TrainHeadManager::IsRewardOnly(PriceCurrencyType type) {
  return type == PriceCurrencyType::NewYearCheckIn || type == PriceCurrencyType::FirstPurchaseReward;
}

bool TrainHeadManager::IsAvailable(const TrainHeadInfo& info) {
  // The empty test must precede front(), which is undefined on an empty list. Only the first way
  // counts: Diamond then FirstPurchaseReward is available, while the reverse order stays
  // unavailable until the head is unlocked.
  return info.IsUnlock() || info.data.UnlockInfos.empty() || !IsRewardOnly(info.data.UnlockInfos.front().UnlockType);
}

void TrainHeadManager::RefreshRows() {
  const int using_ = trainHeadProfile ? trainHeadProfile->usingTrainHeadId : 0;
  for (TrainHeadItemData& row : trainHeadItemData) {
    row.isUsing = row.info->id == using_;
    row.isAvaialable = IsAvailable(*row.info);
  }
}

int TrainHeadManager::GetTotalTrainCount() const {
  return trainHeadData ? static_cast<int>(trainHeadData->TrainHeads.size()) : 0;
}

TrainHeadItemData* TrainHeadManager::GetTrainDataByIndex(int index) {
  const int n = static_cast<int>(trainHeadItemData.size());
  if (n == 0) return nullptr;
  // The remainder takes the sign of the index in C++, so n is added and the remainder taken again.
  // With 5 rows, index -1 gives -1, then 4, the last row; index 7 gives 2.
  return &trainHeadItemData[static_cast<std::size_t>(((index % n) + n) % n)];
}

const TrainHeadInfo* TrainHeadManager::GetUsingTrainHeadInfo() const {
  if (!trainHeadProfile) return nullptr;
  auto it = trainHeadProfile->TrainHeadInfos.find(trainHeadProfile->usingTrainHeadId);
  return it == trainHeadProfile->TrainHeadInfos.end() ? nullptr : &it->second;
}

bool TrainHeadManager::CheckUseTrainHead(int id) {
  if (!IsReady()) {
    Refuse("CheckUseTrainHead : not initialised");
    return false;
  }
  // Choosing the head already in use returns false without an error or an event, so false does not
  // always mean a failure.
  if (trainHeadProfile->usingTrainHeadId == id) return false;
  auto it = trainHeadProfile->TrainHeadInfos.find(id);
  if (it == trainHeadProfile->TrainHeadInfos.end()) {
    Refuse("CheckUseTrainHead : there is no train head " + std::to_string(id));
    return false;
  }
  if (!it->second.IsUnlock()) {
    Refuse("CheckUseTrainHead : " + it->second.data.Name + " is locked; it cannot be used");
    return false;
  }
  // The id and the rows are updated before the trigger, so a listener that asks for the head in
  // use gets the new one.
  trainHeadProfile->usingTrainHeadId = id;
  RefreshRows();
  useTrainHeadEvent.UsedId = id;
  useTrainHeadEvent.Trigger();
  progression_analytics::LogEvent(USE_EVENT, {{"name", it->second.data.Name}});
  return true;
}

// The common end of the paid and the reward unlock. It checks nothing and charges nothing, so
// callers must already have turned away an unlocked head and settled any price.
void TrainHeadManager::Unlock(TrainHeadInfo& info) {
  info.Unlock();
  // Unlocking can make a reward-only head available, so the row flags are computed again.
  RefreshRows();
  _buyTrainHeadEvent.unlockedId = info.id;
  _buyTrainHeadEvent.Trigger();
  progression_analytics::LogEvent(BUY_EVENT, {{"name", info.data.Name}});
}

bool TrainHeadManager::UnlockTrainHead(TrainHeadInfo& info, PriceCurrencyType unlockType) {
  const std::string& name = info.data.Name;
  const TrainUnlockInfo* way = nullptr;
  // The first way of the asked type wins: if a head lists two Diamond ways, only the first one's
  // price is used.
  for (const TrainUnlockInfo& candidate : info.data.UnlockInfos) {
    if (candidate.UnlockType == unlockType) {
      way = &candidate;
      break;
    }
  }
  if (info.IsUnlock()) {
    engine::Log::Warning(name + " is Already Unlocked");
    return false;
  }
  if (!way) {
    engine::Log::Warning("can't unlock " + name + " by " + EnumName(unlockType));
    return false;
  }
  // Refused before the price reaches a Consume call, so a negative amount is never charged.
  if (way->price < 0) {
    Refuse(name + " has the negative price " + std::to_string(way->price) + "; it is not unlocked");
    return false;
  }
  // Payment is the last step that can refuse. Everything that could fail without cost has been
  // checked above, so a charge is always followed by the unlock.
  switch (unlockType) {
    case PriceCurrencyType::Diamond:
      if (!playerProfile) {
        Refuse("no PlayerProfile to pay " + name + " with");
        return false;
      }
      if (!playerProfile->ConsumeDiamond(way->price)) return false;
      break;
    case PriceCurrencyType::Ads:
      if (!playerProfile) {
        Refuse("no PlayerProfile to pay " + name + " with");
        return false;
      }
      if (!playerProfile->ConsumeAdsWatchedCount(way->price)) return false;
      break;
    case PriceCurrencyType::NewYearCheckIn:
    case PriceCurrencyType::FirstPurchaseReward:
      // Granted by their rewards (UnlockTrainHead(id)), never bought.
      engine::Log::Warning("can't unlock " + name + " by " + EnumName(unlockType) + " : it comes only as a reward");
      return false;
    // Other currency types are refused here even when the head lists a way with that type.
    default:
      return false;
  }
  Unlock(info);
  if (links.showNewTrainUnlockPanel) links.showNewTrainUnlockPanel(info.id);
  return true;
}

bool TrainHeadManager::UnlockTrainHead(int trainHeadId) {
  if (!IsReady()) {
    Refuse("UnlockTrainHead : not initialised");
    return false;
  }
  TrainHeadInfo* info = trainHeadProfile->GetTrainHeadInfo(trainHeadId);
  if (!info) return false;
  // An owned head returns false and skips Unlock, so no second buy event or analytics entry is
  // sent.
  if (info->IsUnlock()) {
    engine::Log::Info(info->data.Name + " is Already Unlocked; it keeps its level " + std::to_string(info->level));
    return false;
  }
  Unlock(*info);
  return true;
}

bool TrainHeadManager::UpgradeTrainHead(TrainHeadInfo& trainHeadInfo) {
  const std::string& name = trainHeadInfo.data.Name;
  if (!trainHeadInfo.IsUnlock()) {
    Refuse("UpgradeTrainHead : " + name + " is locked; it cannot be upgraded");
    return false;
  }
  if (trainHeadInfo.level >= TrainHeadProfile::MAX_LEVEL) {
    Refuse("UpgradeTrainHead : " + name + " is at the highest level, " + std::to_string(trainHeadInfo.level));
    return false;
  }
  if (!playerProfile) {
    Refuse("UpgradeTrainHead : no PlayerProfile to pay with");
    return false;
  }
  // The tickets are taken after every other check, at the cost held before LevelUp. The rows need
  // no refresh afterwards, because neither of their flags depends on the level.
  if (!playerProfile->ConsumeTrainTicket(trainHeadInfo.upgradeCost)) return false;
  trainHeadInfo.LevelUp();
  _upgradeTrainHeadEvent.trainId = trainHeadInfo.id;
  _upgradeTrainHeadEvent.Trigger();
  progression_analytics::LogEvent(UPGRADE_EVENT, {{"name", name}});
  return true;
}

float TrainHeadManager::GetTrainBonus(BonusStatType bonusStatType) const {
  const TrainHeadInfo* info = GetUsingTrainHeadInfo();
  if (!info) return 0;
  if (!info->IsUnlock()) {
    engine::Log::Warning("Train " + info->data.Name + " is not unlocked");
    return 0;
  }
  // A head carries one base stat: with BaseBonusType Attack and currentBonus 20, asking for Attack
  // gives 20 and any other stat gives 0.
  return info->data.BaseBonusType == bonusStatType ? static_cast<float>(info->currentBonus) : 0.f;
}

float TrainHeadManager::GetTrainExtraBonus(BonusStatType bonusStatType) const {
  const TrainHeadInfo* info = GetUsingTrainHeadInfo();
  // A locked head gives 0 silently here, while GetTrainBonus logs a warning for it.
  if (!info || !info->IsUnlock()) return 0;
  return static_cast<float>(info->UnlockedExtraBonus(bonusStatType));
}

engine::BigInteger TrainHeadManager::GetCurrentTrainHeadPower() const {
  const TrainHeadInfo* info = GetUsingTrainHeadInfo();
  // With no profile, or an id the profile lacks, the head's share is 0 and nothing is logged.
  return info ? info->skillInfo.CalculateSkillPower() : engine::BigInteger(0);
}
