#pragma once
// How often each in-battle upgrade was bought, its current bonus and the last bonus level-up
// taken. Kept for the player's whole life: nothing resets it.
//
// Load checks every stored value. One that is not a whole number of the expected range (another
// kind of entry, or out of range) is logged with its key, kept under "<key>.unreadable" so that the
// next Save cannot erase it, and replaced by the key's default; a text or 64-bit entry holding a
// valid number is taken with a warning.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "data/enums/progression_enums.h"
#include "profiles/player_prefs_extension.h"
#include "profiles/profile.h"

class UpgradeProfile : public IProfile {
 public:
  static constexpr std::string_view UPGRADE_COUNT = "upgrade_count_";
  static constexpr std::string_view UPGRADE_BONUS = "upgrade_bonus_";
  static constexpr std::string_view UPGRADE_BONUS_MILESTONE = "upgrade_bonus_milestone_";
  static constexpr std::string_view UNREADABLE_SUFFIX = PlayerPrefsExtension::UNREADABLE_SUFFIX;
  // Far beyond what play reaches (a battle buys tens); it keeps a damaged count from pricing for
  // hours at start-up and every +1 from overflowing.
  static constexpr int MAX_UPGRADE_COUNT = 1'000'000;
  // A bonus either way, far beyond the table's steps (at most 10 000) and what purchases add up to;
  // a stored bonus of 2^31 - 1 percent would pay the most gold an int holds for every zombie.
  static constexpr int MAX_BONUS = 1'000'000;

  // Every member, None included: all of them are stored.
  static constexpr std::array<UpgradeType, EnumMembers<UpgradeType>::ALL.size()> upgradeTypes = [] {
    std::array<UpgradeType, EnumMembers<UpgradeType>::ALL.size()> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = EnumMembers<UpgradeType>::ALL[i].first;
    return all;
  }();

  std::map<UpgradeType, int> upgradeCount;
  std::map<UpgradeType, int> upgradeBonuses;
  std::map<UpgradeType, int> upgradeBonusMilestones;

  UpgradeProfile();

  // prefix followed by the type's number: "upgrade_count_2".
  static std::string Key(std::string_view prefix, UpgradeType type);
  // 1 wagon per purchase and 1 merge per purchase; 0 % for the percentage upgrades.
  static int DefaultBonus(UpgradeType type);

  void Load() override;
  void Save() override;

  // count + 1, the new count. At MAX_UPGRADE_COUNT the count stays (error logged).
  int AddUpgradeCount(UpgradeType type);
  void Upgrade(UpgradeType type) { AddUpgradeCount(type); }
  int GetUpgradeCount(UpgradeType type) const;
  int GetCurrentBonus(UpgradeType type) const;
  int GetBonusMilestone(UpgradeType type) const;
  // Cut toward zero; a value no int holds (or NaN) is logged and the bonus kept.
  void SetBonus(UpgradeType type, float bonus);
  // Exact, for bonuses already whole (a float holds whole numbers exactly only up to 2^24). Beyond
  // MAX_BONUS either way the bonus stops there (error logged).
  void SetBonus(UpgradeType type, int bonus);
  void SetBonusMilestone(UpgradeType type, int milestone);
  // milestone + 1 (capped like the count).
  void LevelUpUpgrade(UpgradeType type);

 private:
  void ResetToDefaults();
};
