/*
 * Copies seven tutorial flags between memory and the stored preferences, with false as the
 * default, so a player with nothing stored starts with those steps open. Load and Save must name
 * the same keys: a flag missing from one of them would not survive a restart.
 */
#include "profiles/tutorial_profile.h"

#include "profiles/player_prefs_extension.h"

void TutorialProfile::Load() {
  isCompleteBuyAndMerge = PlayerPrefsExtension::GetFlag(IS_COMPLETE_BUY_AND_MERGE, false);
  isCompleteUseBooster = PlayerPrefsExtension::GetFlag(IS_COMPLETE_USE_BOOSTER, false);
  isCompleteClickFightBoss = PlayerPrefsExtension::GetFlag(IS_COMPLETE_CLICK_FIGHT_BOSS, false);
  isCompleteBossHunt = PlayerPrefsExtension::GetFlag(IS_COMPLETE_BOSS_HUNT, false);
  isCompleteSummonPet = PlayerPrefsExtension::GetFlag(IS_COMPLETE_SUMMON_PET, false);
  isCompleteEquipPet = PlayerPrefsExtension::GetFlag(IS_COMPLETE_EQUIP_PET, false);
  isCompleteSummonWeapon = PlayerPrefsExtension::GetFlag(IS_COMPLETE_SUMMON_WEAPON, false);
  // Set after the stored flag is read, and overwritten at each load: a stored false clears both,
  // even if the session had already set them.
  isCompleteBuy = isCompleteBuyAndMerge;
  isCompleteStartGame = isCompleteBuyAndMerge;
}

void TutorialProfile::Save() {
  PlayerPrefsExtension::SetFlag(IS_COMPLETE_BUY_AND_MERGE, isCompleteBuyAndMerge);
  PlayerPrefsExtension::SetFlag(IS_COMPLETE_USE_BOOSTER, isCompleteUseBooster);
  PlayerPrefsExtension::SetFlag(IS_COMPLETE_CLICK_FIGHT_BOSS, isCompleteClickFightBoss);
  PlayerPrefsExtension::SetFlag(IS_COMPLETE_BOSS_HUNT, isCompleteBossHunt);
  PlayerPrefsExtension::SetFlag(IS_COMPLETE_SUMMON_PET, isCompleteSummonPet);
  PlayerPrefsExtension::SetFlag(IS_COMPLETE_EQUIP_PET, isCompleteEquipPet);
  PlayerPrefsExtension::SetFlag(IS_COMPLETE_SUMMON_WEAPON, isCompleteSummonWeapon);
}
