#pragma once
// What the battle controller calls outside the battle: the battle, left and mission panels, the
// result screens, the tutorial, the booster and ad managers and the equipment slot checks. Each
// is filled in by the feature that owns it; an unset hook is skipped, except the result screens,
// whose absence the controller makes up for (see GameController).
#include <functional>
#include <string>
#include <string_view>

#include "data/enums/progression_enums.h"
#include "data/stage_database.h"

struct GameControllerLinks {
  using Action = std::function<void()>;

  // Battle panel: shown or hidden, its level info (the timer or the boss-fight button), the time
  // left, the boss timer and the kill count.
  std::function<void()> showBattlePanel;
  std::function<void()> hideBattlePanel;
  std::function<void(int stage, int level, const LevelData& levelData, bool isTimeLimited)> setBattlePanelInfo;
  std::function<void(int seconds)> showLevelTime;
  std::function<void(int seconds)> showBossTime;
  std::function<void(int kills, int targetEnemyKill)> showKillCount;
  // Left panel's wagon counter.
  std::function<void(int wagonCount, int maxWagonCount)> setWagonCounter;
  // Main screen: the current main tab and the bottom panel, hidden for an extra mode.
  std::function<void()> hideMainTab;
  std::function<void()> hideBottomPanel;
  // Closes every open panel but the battle's own before a tutorial starts.
  std::function<void()> closeOtherPanels;

  // Mission panel at a battle's start.
  std::function<void(int stage, int level, int targetEnemyKill, int timeLimit, bool isBossLevel)> showMissionPanel;
  // Win screen (SetInfosAndShow): the screen grants listItems; nextAction continues the campaign.
  std::function<void(const LevelRewardList& listItems, Action nextAction, int targetEnemy, int timeOut,
                     bool isBossLevel, bool showReward, int rescueNum)>
      showWinScreen;
  // Lose screen (SetInfosAndShow): retryAction replays the level.
  std::function<void(Action retryAction, int targetEnemy, int timeOut, bool isBossLevel, int rescueNum)>
      showLoseScreen;

  // Tutorial: start one by name; the name of the one in progress ("" when none).
  std::function<void(std::string_view tutorial)> startTutorial;
  std::function<std::string()> tutorialInProgress;
  // Booster manager: seconds left of a booster (0 when it is not running).
  std::function<float(BoosterType booster)> boosterRemainingDuration;
  // Ad manager: interstitials on or off.
  std::function<void(bool shouldShow)> setShouldShowInter;
  // Pet and weapon managers: open the equipment slots the new level unlocks.
  std::function<void()> checkUnlockSlotEquipPet;
  std::function<void()> checkUnlockSlotEquipWeapon;
};
