/*
 * Holds the free package counters, the bought package lists and the no-ads flag, and renews the
 * time-bound ones. Load reads the stored values and then runs the weekly and daily checks, which
 * ProcessApplicationPause repeats on resume. Both checks compare now with the player profile's
 * lastSessionEndTime and change memory only; Save stores the result. SetNoAds is the exception,
 * since it commits to the store itself.
 */
#include "profiles/shop_profile.h"

#include <algorithm>
#include <optional>

#include "core/utils/date_time_extensions.h"
#include "core/utils/ks_date_time.h"
#include "data/game_config.h"
#include "engine/log.h"
#include "profiles/player_prefs.h"
#include "profiles/player_prefs_extension.h"
#include "profiles/player_profile.h"

namespace {

using Kestrel::Core::Runtime::Extensions::DateTimeExtensions;
using Kestrel::Core::Runtime::Utils::DateTime;
using Kestrel::Core::Runtime::Utils::KS_DateTime;

bool Contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// Without the link the answer is 0, which also narrows the range Load accepts for the counter to
// 0..0.
int ShopProfile::FreeGemBuyPerDay() const {
  if (links.freeGemBuyPerDay) return links.freeGemBuyPerDay();
  engine::Log::Error("ShopProfile : no ShopData : the free gem packages per day count as 0");
  return 0;
}

int ShopProfile::FreeGoldBuyPerDay() const {
  if (links.freeGoldBuyPerDay) return links.freeGoldBuyPerDay();
  engine::Log::Error("ShopProfile : no ShopData : the free gold packages per day count as 0");
  return 0;
}

void ShopProfile::Load() {
  // A day's counter lies between none left and the whole day's packages.
  const int gemPerDay = FreeGemBuyPerDay();
  const int goldPerDay = FreeGoldBuyPerDay();
  // The inner max keeps the upper bound from falling below the lower one if the per-day value is
  // negative.
  freeGemBuyCount =
      PlayerPrefsExtension::GetIntInRange("ShopProfile", FREE_GEM_COUNT, gemPerDay, 0, std::max(gemPerDay, 0));
  freeGoldBuyCount =
      PlayerPrefsExtension::GetIntInRange("ShopProfile", FREE_GOLD_COUNT, goldPerDay, 0, std::max(goldPerDay, 0));
  isNoAds = PlayerPrefsExtension::GetFlag(IS_NO_ADS, false);
  boughtThisWeekPackages =
      PlayerPrefsExtension::GetList<std::string>(BOUGHT_PACKAGES_THIS_WEEK).value_or(std::vector<std::string>());
  boughtPackages = PlayerPrefsExtension::GetList<std::string>(BOUGHT_PACKAGES).value_or(std::vector<std::string>());
  // The checks must follow the reads above: run earlier, their resets would be overwritten by the
  // stored values.
  CheckResetByNextWeek();
  CheckResetByNextDay();
}

void ShopProfile::Save() {
  PlayerPrefs::SetInt(FREE_GEM_COUNT, freeGemBuyCount);
  PlayerPrefs::SetInt(FREE_GOLD_COUNT, freeGoldBuyCount);
  PlayerPrefsExtension::SetFlag(IS_NO_ADS, isNoAds);
  PlayerPrefsExtension::SetList(BOUGHT_PACKAGES_THIS_WEEK, boughtThisWeekPackages);
  PlayerPrefsExtension::SetList(BOUGHT_PACKAGES, boughtPackages);
}

namespace {

// An empty result tells the caller to skip its check, so counters and lists stay as they are when
// the player profile is missing. `check` only completes the log text.
std::optional<DateTime> LastSessionEnd(const ShopProfile& shop, std::string_view check) {
  PlayerProfile* player = shop.links.playerProfile ? shop.links.playerProfile() : nullptr;
  if (!player) {
    engine::Log::Error("ShopProfile : no PlayerProfile : " + std::string(check) + " is skipped");
    return std::nullopt;
  }
  return player->lastSessionEndTime;
}

}  // namespace

void ShopProfile::CheckResetByNextWeek() {
  const std::optional<DateTime> last = LastSessionEnd(*this, "the weekly reset");
  if (!last) return;
  // The ISO week belongs to its own year: 31 December can lie in week 1 of the next year and
  // 1 January in the last week of the one before, so the week's year is compared, not the
  // calendar year.
  const DateTime now = KS_DateTime::Now();
  // Both moments are put in the same zone first; otherwise two zones could place them in different
  // weeks although they are close together.
  const DateTime then = last->InZone(now.Zone());
  // For example 30 December 2024 and 1 January 2025 both lie in week 1 of ISO year 2025, so the
  // weekly list stays.
  const bool sameWeek = then.IsoWeekYear() == now.IsoWeekYear() && then.IsoWeekOfYear() == now.IsoWeekOfYear();
  if (!sameWeek) boughtThisWeekPackages.clear();
}

void ShopProfile::CheckResetByNextDay() {
  const std::optional<DateTime> last = LastSessionEnd(*this, "the daily reset");
  if (!last) return;
  const DateTime now = KS_DateTime::Now();
  if (!DateTimeExtensions::IsSameDay(last->InZone(now.Zone()), now)) {
    // The counters are set, not added to: unused packages do not pile up, and several days away
    // give one day's worth.
    freeGemBuyCount = FreeGemBuyPerDay();
    freeGoldBuyCount = FreeGoldBuyPerDay();
  }
}

void ShopProfile::ProcessApplicationPause(bool isPause) {
  // Only the resume matters: the app may have stayed in memory past midnight or into a new week,
  // and Load does not run again for that.
  if (isPause) return;
  CheckResetByNextWeek();
  CheckResetByNextDay();
}

// The two lists are checked separately, so a package bought in an earlier week enters the weekly
// list again after a reset while boughtPackages keeps its single entry. Only memory changes here.
void ShopProfile::AddBoughtPackage(const std::string& packageId, bool hasWeeklyBonus) {
  if (hasWeeklyBonus && !Contains(boughtThisWeekPackages, packageId)) boughtThisWeekPackages.push_back(packageId);
  if (!Contains(boughtPackages, packageId)) boughtPackages.push_back(packageId);
}

bool ShopProfile::IsBoughtThisWeek(std::string_view packageId) const {
  return Contains(boughtThisWeekPackages, packageId);
}

bool ShopProfile::IsBoughtBefore(std::string_view dataPackageId) const {
  return Contains(boughtPackages, dataPackageId);
}

void ShopProfile::SetNoAds() {
  isNoAds = true;
  // A missing config is logged but does not stop the method, so the purchase is still stored
  // below.
  if (GameConfig* config = links.gameConfig ? links.gameConfig() : nullptr) {
    config->showBannerAds = false;
  } else {
    engine::Log::Error("ShopProfile : no GameConfig : SetNoAds cannot switch the banner ads off");
  }
  PlayerPrefsExtension::SetFlag(IS_NO_ADS, true);
  // Setting the flag does not flush the store, so the commit is asked for here rather than left to
  // the next general save.
  if (!PlayerPrefs::Save()) {
    engine::Log::Error("ShopProfile : SetNoAds : the no-ads flag is kept in memory and written by the next save");
  }
}
