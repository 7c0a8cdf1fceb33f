#pragma once
// Which guided first steps the player has finished. Each flag is stored under its field name.
// isCompleteBuy and isCompleteStartGame are not stored: they follow isCompleteBuyAndMerge at every
// load, because the first steps of that tutorial are done once the whole of it is.
#include <string_view>

#include "profiles/profile.h"

class TutorialProfile : public IProfile {
 public:
  static constexpr std::string_view IS_COMPLETE_BUY_AND_MERGE = "isCompleteBuyAndMerge";
  static constexpr std::string_view IS_COMPLETE_USE_BOOSTER = "isCompleteUseBooster";
  static constexpr std::string_view IS_COMPLETE_CLICK_FIGHT_BOSS = "isCompleteClickFightBoss";
  static constexpr std::string_view IS_COMPLETE_BOSS_HUNT = "isCompleteBossHunt";
  static constexpr std::string_view IS_COMPLETE_SUMMON_PET = "isCompleteSummonPet";
  static constexpr std::string_view IS_COMPLETE_EQUIP_PET = "isCompleteEquipPet";
  static constexpr std::string_view IS_COMPLETE_SUMMON_WEAPON = "isCompleteSummonWeapon";

  bool isCompleteBuyAndMerge = false;
  bool isCompleteUseBooster = false;
  bool isCompleteClickFightBoss = false;
  bool isCompleteBossHunt = false;
  bool isCompleteSummonPet = false;
  bool isCompleteEquipPet = false;
  bool isCompleteSummonWeapon = false;
  // Not stored.
  bool isCompleteBuy = false;
  bool isCompleteStartGame = false;

  void Load() override;
  void Save() override;
};
