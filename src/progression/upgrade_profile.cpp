/*
 * Holds three numbers for each upgrade type (purchase count, bonus, milestone) and moves them
 * between memory and the player prefs. The constructor fills in defaults, Load replaces them with
 * range-checked stored values, and Save writes them back under the same keys. Changes made in
 * between stay in memory until Save runs.
 */
#include "progression/upgrade_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/schema/enum_names.h"
#include "engine/log.h"
#include "profiles/player_prefs.h"
#include "profiles/player_prefs_extension.h"

namespace {

// The stored whole number in [lo, hi], else the default with the stored form kept aside.
int ReadInt(std::string_view key, int defaultValue, int lo, int hi) {
  return PlayerPrefsExtension::GetIntInRange("UpgradeProfile", key, defaultValue, lo, hi);
}

// Looks up without inserting, which keeps the getters const and lets an absent type read as its
// default.
int Find(const std::map<UpgradeType, int>& values, UpgradeType type, int fallback) {
  auto it = values.find(type);
  return it == values.end() ? fallback : it->second;
}

}  // namespace

UpgradeProfile::UpgradeProfile() { ResetToDefaults(); }

// The number is the enum member's value, so renumbering UpgradeType would attach saved entries to
// other upgrades.
std::string UpgradeProfile::Key(std::string_view prefix, UpgradeType type) {
  return std::string(prefix) + std::to_string(static_cast<int>(type));
}

int UpgradeProfile::DefaultBonus(UpgradeType type) {
  return type == UpgradeType::BuyWagon || type == UpgradeType::MergeWagon ? 1 : 0;
}

void UpgradeProfile::ResetToDefaults() {
  for (UpgradeType type : upgradeTypes) {
    upgradeCount[type] = 0;
    upgradeBonuses[type] = DefaultBonus(type);
    // -1 means that no level-up was taken yet; 0 already stands for the first one.
    upgradeBonusMilestones[type] = -1;
  }
}

void UpgradeProfile::Load() {
  for (UpgradeType type : upgradeTypes) {
    upgradeCount[type] = ReadInt(Key(UPGRADE_COUNT, type), 0, 0, MAX_UPGRADE_COUNT);
    upgradeBonuses[type] = ReadInt(Key(UPGRADE_BONUS, type), DefaultBonus(type), -MAX_BONUS, MAX_BONUS);
    // The lower bound is -1, not 0, so that a saved "none taken" is accepted as valid.
    upgradeBonusMilestones[type] = ReadInt(Key(UPGRADE_BONUS_MILESTONE, type), -1, -1, MAX_UPGRADE_COUNT);
  }
}

void UpgradeProfile::Save() {
  for (UpgradeType type : upgradeTypes) {
    PlayerPrefs::SetInt(Key(UPGRADE_COUNT, type), GetUpgradeCount(type));
    PlayerPrefs::SetInt(Key(UPGRADE_BONUS, type), GetCurrentBonus(type));
    PlayerPrefs::SetInt(Key(UPGRADE_BONUS_MILESTONE, type), GetBonusMilestone(type));
  }
}

int UpgradeProfile::AddUpgradeCount(UpgradeType type) {
  // A missing type is inserted as 0 here, so its first purchase returns 1.
  int& count = upgradeCount[type];
  if (count >= MAX_UPGRADE_COUNT) {
    engine::Log::Error("UpgradeProfile : AddUpgradeCount : " + EnumName(type) + " is at the limit of " +
                       std::to_string(MAX_UPGRADE_COUNT) + " purchases; the count stays");
    return count;
  }
  return ++count;
}

int UpgradeProfile::GetUpgradeCount(UpgradeType type) const { return Find(upgradeCount, type, 0); }

int UpgradeProfile::GetCurrentBonus(UpgradeType type) const { return Find(upgradeBonuses, type, DefaultBonus(type)); }

int UpgradeProfile::GetBonusMilestone(UpgradeType type) const { return Find(upgradeBonusMilestones, type, -1); }

void UpgradeProfile::SetBonus(UpgradeType type, float bonus) {
  // Checked before the cast, because converting NaN or a float outside the int range is undefined.
  // The upper test is >= since a float cannot hold 2^31 - 1 and rounds it to 2^31.
  if (!std::isfinite(bonus) || bonus <= -2147483648.0f || bonus >= 2147483648.0f) {
    engine::Log::Error("UpgradeProfile : SetBonus : the bonus " + std::to_string(bonus) + " of " + EnumName(type) +
                       " is not a whole-number bonus; the bonus stays " + std::to_string(GetCurrentBonus(type)));
    return;
  }
  // The cast turns 2.9 into 2 and -2.9 into -2; the int overload then applies MAX_BONUS.
  SetBonus(type, static_cast<int>(bonus));
}

// Too large a bonus is cut, not dropped: 1,500,000 is logged and stored as 1,000,000.
void UpgradeProfile::SetBonus(UpgradeType type, int bonus) {
  if (bonus > MAX_BONUS || bonus < -MAX_BONUS) {
    engine::Log::Error("UpgradeProfile : SetBonus : the bonus " + std::to_string(bonus) + " of " + EnumName(type) +
                       " is beyond " + std::to_string(MAX_BONUS) + " either way; it stops there");
  }
  upgradeBonuses[type] = std::clamp(bonus, -MAX_BONUS, MAX_BONUS);
}

void UpgradeProfile::SetBonusMilestone(UpgradeType type, int milestone) { upgradeBonusMilestones[type] = milestone; }

void UpgradeProfile::LevelUpUpgrade(UpgradeType type) {
  // A plain [] would insert 0 for a missing type and so skip a level; starting from -1, the first
  // level-up gives 0.
  int& milestone = upgradeBonusMilestones.try_emplace(type, -1).first->second;
  if (milestone >= MAX_UPGRADE_COUNT) {
    engine::Log::Error("UpgradeProfile : LevelUpUpgrade : " + EnumName(type) + " is at the last level-up; it stays " +
                       std::to_string(milestone));
    return;
  }
  ++milestone;
}
