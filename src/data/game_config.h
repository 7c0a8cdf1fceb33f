#pragma once
// The main tuning asset: feature unlock stages, ad switches and intervals, wagon limits, battle
// timing, critical defaults, map names and the indices that choose the active data variants.
// Fields marked remote are overwritten once at start-up (GetRemoteConfig) before the variants are
// chosen.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/remote_config_keys.h"
#include "data/zombie_data.h"

class GameConfig : public IRemoteConfigGetter {
 public:
  static constexpr std::string_view TYPE_NAME = "GameConfig";

  int stageDataIndex = 0;        // remote
  int playerLevelDataIndex = 0;  // remote
  int upgradeDataIndex = 0;      // remote
  int wagonDataIndex = 0;        // remote
  int zombieTheme = 1;           // remote, 1-based
  float spawnZombieInterval = 0;
  std::vector<ZombieData> themeZombieData;
  int bossFightTime = 0;
  float defaultCriticalRate = 10;
  float defaultCriticalDamagePercent = 25;
  bool showDamageTxt = false;
  bool showBuyUpgradeAdsBtn = false;  // remote
  int stageShowBuyUpgradeAdsBtn = 0;
  int stageUnlockBossHunt = 0;       // remote
  int stageUnlockRescueCitizen = 0;  // remote
  float trainSpeed = 0;
  int maxWagonCount = 0;  // remote
  int addWagonPerBuy = 0;
  std::vector<int> preloadWagons;
  int interAdsInterval = 30;        // remote
  int rewardReplaceInterCount = 5;  // remote
  int levelShowInterAds = 1;        // remote
  bool showOpenAds = true;          // remote
  bool showBannerAds = true;        // remote
  bool showOpenAdsAtStart = true;   // remote
  bool showMRec = true;             // remote
  bool showInter = true;            // remote
  bool showOpenAdsAfterRewardInter = false;  // remote
  int countdownBreakAds = 0;                 // remote
  int numPreOpenSlotEquipPet = 0;            // remote
  int stageEnableEquipPet = 0;               // remote
  int numPreOpenSlotEquipWeapon = 0;         // remote
  int stageEnableEquipWeapon = 0;            // remote
  int stageUnlockTrainHead = 0;
  float x2GameSpeedTimeInMinutes = 10;
  int x2GameSpeedUnlockStage = 4;  // remote
  int stageUnlockShop = 3;
  int adsSummonDailyLimit = 3;  // remote
  bool isSoundOn = false;       // remote
  bool isMusicOn = false;       // remote
  bool enableLeaderboardFunction = false;  // remote
  std::string googlePlayBundleID;
  std::string iosAppID;
  std::vector<std::string> contactUsRecipients;
  bool enableInviteFriendFunction = false;  // remote
  std::string timeEndChristmasEvent;        // remote, "MM/dd/yyyy HH:mm:ss"
  int stageEnableChristmasEvent = 0;        // remote
  std::map<int, std::string> maps;          // map id -> map scene name
  std::vector<std::string> bossRaidMaps;
  std::vector<std::string> rescueCitizenMaps;

  // themeZombieData[(theme - 1) modulo the count]; themes wrap both ways. nullptr with an error
  // when there is no look-set at all.
  const ZombieData* GetZombieDataByTheme(int theme) const;
  // The scene name of mapId; a missing id logs "Map_{id} not found" and gives the first map (the
  // lowest id), or "" when there are no maps.
  std::string GetMap(int mapId) const;
  // A uniformly random entry; "" with an error when the list is empty.
  std::string GetBossRaidMap() const;
  std::string GetRescueCitizenMap() const;
  // The extra-modes tab opens with the first of the two modes.
  int GetBossRaidUnlockStage() const;
  // The equipment tab opens with the first of weapons or train heads.
  int GetWeaponGroupUnlockStage() const;

  // Reads the 31 GameConfig keys, in their fixed order, with the getter of each key's type.
  void GetRemoteConfig(IRemoteValueSource& source) override;
  // Writes one remote value into the field its key sets. False, with an error logged and the
  // field unchanged, for a key that sets no GameConfig field, a value of another type or a value
  // outside the field's range.
  bool SetRemoteValue(std::string_view key, const RemoteValue& value);
};
