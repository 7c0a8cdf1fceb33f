#pragma once
// The rules of the train heads: unlocking (diamonds, watched videos, rewards), upgrading with
// train tickets, the head in use, and what the head in use adds to the bonuses and the power.
//
// Promises:
// - Exactly one head is in use (the profile's usingTrainHeadId); only an unlocked head can be put
//   in use or upgraded, and a head is never put in use by unlocking it.
// - A priced unlock pays the first unlock way of the asked type (diamonds or watched videos) and
//   refuses a head already unlocked, a way the head does not have and the reward-only ways
//   (NewYearCheckIn, FirstPurchaseReward): those come through UnlockTrainHead(id). A refused
//   unlock or upgrade changes nothing; the currency refusals show their toasts.
// - A reward of a head already owned leaves its level alone.
// - A head is available (offered on the screen) when its first unlock way is not reward-only, or
//   once it is unlocked.
// - The head's bonus counts only while it is unlocked: its base bonus for its own stat, and the
//   sum of the extra bonuses whose unlock level it has reached for theirs.
// - Every unlock, use and upgrade raises its event (BuyTrainHeadEvent, UseTrainHeadEvent,
//   UpgradeTrainHeadEvent) and sends its analytics event with the head's name.
//
// One per engine (Instance()); the service manager calls Init once the profiles are loaded.
#include <functional>
#include <memory>
#include <vector>

#include "data/enums/bonus_enums.h"
#include "data/enums/equipment_enums.h"
#include "engine/big_integer.h"
#include "profiles/train_head_profile.h"
#include "progression/train_head/train_head_events.h"

class PlayerProfile;
class TrainHeadData;

// One row of the train-head screen's list.
struct TrainHeadItemData {
  int mIndex = 0;
  int mParentIndex = -1;
  TrainHeadInfo* info = nullptr;  // the profile's entry
  bool isUsing = false;
  bool isAvaialable = false;  // spelled as the screen spells it
};

class TrainHeadManager {
 public:
  static constexpr const char* USE_EVENT = "use_train_head";
  static constexpr const char* BUY_EVENT = "buy_train_head";
  static constexpr const char* UPGRADE_EVENT = "upgrade_train_head";

  static TrainHeadManager& Instance();

  struct Links {
    // NewTrainUnlockPanel.SetInfosAndShow, after a paid unlock. Unset: no panel.
    std::function<void(int id)> showNewTrainUnlockPanel;
  };
  Links links;

  std::shared_ptr<TrainHeadProfile> trainHeadProfile;
  std::shared_ptr<PlayerProfile> playerProfile;
  std::shared_ptr<const TrainHeadData> trainHeadData;
  std::vector<TrainHeadItemData> trainHeadItemData;
  UseTrainHeadEvent useTrainHeadEvent;
  BuyTrainHeadEvent _buyTrainHeadEvent;
  UpgradeTrainHeadEvent _upgradeTrainHeadEvent;

  void Init();
  void Init(std::shared_ptr<TrainHeadProfile> profile, std::shared_ptr<PlayerProfile> player,
            std::shared_ptr<const TrainHeadData> data);
  bool IsReady() const { return trainHeadProfile && trainHeadData; }

  int GetTotalTrainCount() const;
  // The row at index modulo the row count; null without rows.
  TrainHeadItemData* GetTrainDataByIndex(int index);
  // The head in use, or null (not ready, or a head the profile does not have).
  const TrainHeadInfo* GetUsingTrainHeadInfo() const;

  bool CheckUseTrainHead(int id);
  bool UnlockTrainHead(TrainHeadInfo& info, PriceCurrencyType unlockType);
  // A reward: the head unlocks at once, without price and without the panel.
  bool UnlockTrainHead(int trainHeadId);
  bool UpgradeTrainHead(TrainHeadInfo& trainHeadInfo);

  // The TrainHead source of the bonus calculator.
  float GetTrainBonus(BonusStatType bonusStatType) const;
  // The TrainHeadBonus source.
  float GetTrainExtraBonus(BonusStatType bonusStatType) const;
  // The skill power of the head in use (the power number's share of the head).
  engine::BigInteger GetCurrentTrainHeadPower() const;

  static bool IsAvailable(const TrainHeadInfo& info);
  static bool IsRewardOnly(PriceCurrencyType type);

 private:
  void RefreshRows();
  void Unlock(TrainHeadInfo& info);
};
