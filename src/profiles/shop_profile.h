#pragma once
// Shop counters and the no-ads flag. The free gem and gold counters return to their per-day
// values on a new calendar day; the packages with a weekly bonus claimed this week are forgotten
// in a new ISO week. Both are judged against the end of the previous session, so the player
// profile must be loaded first. The no-ads flag is written and committed at once: it is a
// purchase and must survive a kill before the next save.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/profile.h"

class GameConfig;
class PlayerProfile;

class ShopProfile : public IProfile {
 public:
  static constexpr std::string_view FREE_GEM_COUNT = "free_gem_count";
  static constexpr std::string_view FREE_GOLD_COUNT = "free_gold_count";
  static constexpr std::string_view IS_NO_ADS = "no_ads";
  static constexpr std::string_view BOUGHT_PACKAGES_THIS_WEEK = "bought_packages_this_week";
  static constexpr std::string_view BOUGHT_PACKAGES = "bought_packages";

  // What the profile needs from elsewhere; a missing link is logged where it is needed.
  struct Links {
    std::function<PlayerProfile*()> playerProfile;
    std::function<GameConfig*()> gameConfig;
    // ShopData.GetFreeGemBuyPerDay / GetFreeGoldBuyPerDay.
    std::function<int()> freeGemBuyPerDay;
    std::function<int()> freeGoldBuyPerDay;
  };
  Links links;

  int freeGemBuyCount = 0;
  int freeGoldBuyCount = 0;
  bool isNoAds = false;
  std::vector<std::string> boughtThisWeekPackages;
  std::vector<std::string> boughtPackages;

  void Load() override;
  void Save() override;

  // Empties the weekly list when the last session ended in another ISO week than now.
  void CheckResetByNextWeek();
  // Refills both free counters when the last session ended on another calendar day than now.
  void CheckResetByNextDay();
  // On resume both checks again.
  void ProcessApplicationPause(bool isPause);

  // Each list holds an id at most once.
  void AddBoughtPackage(const std::string& packageId, bool hasWeeklyBonus);
  bool IsBoughtThisWeek(std::string_view packageId) const;
  bool IsBoughtBefore(std::string_view dataPackageId) const;

  // isNoAds := true, banner ads off, "no_ads" written and committed to disk now.
  void SetNoAds();

  int FreeGemBuyPerDay() const;
  int FreeGoldBuyPerDay() const;
};
