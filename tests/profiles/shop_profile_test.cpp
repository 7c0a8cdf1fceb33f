/*
 * Checks when the shop's free purchases refill, when its weekly list is emptied, and what is kept
 * for good. The decision is made on load and on resume, by comparing the end of the last session
 * with the present moment in local time: a new calendar day refills the counters, a new ISO week
 * empties the weekly list. The session times belong to the player profile, which the shop reaches
 * through a link, so the player is loaded and resumed before the shop. Most tests write the stored
 * keys or move the fake clock first and then look at the loaded fields. Tests that need a restart
 * use a real file, since an in-memory store goes away with its engine.
 */
#include "profiles/shop_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "profile_test_support.h"
#include "profiles/player_prefs.h"

namespace {

using profile_test::Local;
using profile_test::ProfileSet;
using profile_test::StoredSeconds;
using ShopProfileTest = profile_test::ProfilesTest;

const std::vector<std::string> WEEKLY = {"weekly_pack"};

// The shop as the last session left it: counters used up, one weekly package claimed.
void StoreUsedShop(std::optional<engine::SystemTime> lastSessionEnd) {
  // Zero gems and one gold are valid numbers, yet differ from the full 3 and 2, so a refill can be
  // seen in both counters.
  PlayerPrefs::SetInt("free_gem_count", 0);
  PlayerPrefs::SetInt("free_gold_count", 1);
  PlayerPrefs::SetString("bought_packages_this_week", "weekly_pack");
  PlayerPrefs::SetString("bought_packages", "weekly_pack,starter");
  // This key is read by the player profile. Left out, there is no earlier session to compare with,
  // and the counters stay as stored.
  if (lastSessionEnd) PlayerPrefs::SetLong("last_session_end", StoredSeconds(*lastSessionEnd));
}

// Missing keys are normal on a first run: they give the day's 3 and 2 and empty lists, without an
// error in the log.
TEST_F(ShopProfileTest, FreshInstallHasTheDailyCountersAndEmptyLists) {
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.shop.freeGemBuyCount, 3);
  EXPECT_EQ(p.shop.freeGoldBuyCount, 2);
  EXPECT_FALSE(p.shop.isNoAds);
  EXPECT_TRUE(p.shop.boughtThisWeekPackages.empty());
  EXPECT_TRUE(p.shop.boughtPackages.empty());
  EXPECT_EQ(Errors(), 0u);
}

// The date decides, not the time passed: 23 hours and 50 minutes within 11 March refill nothing,
// while 10 minutes across midnight do.
TEST_F(ShopProfileTest, FreeCountersRefillOnANewLocalCalendarDayOnly) {
  const struct {
    const char* name;
    std::optional<engine::SystemTime> lastEnd;
    engine::SystemTime now;
    bool refilled;
  } cases[] = {
      {"no previous session", std::nullopt, Local(2026, 3, 11, 10), false},
      {"later the same day", Local(2026, 3, 11, 0, 5), Local(2026, 3, 11, 23, 55), false},
      {"just past local midnight", Local(2026, 3, 10, 23, 55), Local(2026, 3, 11, 0, 5), true},
      {"a week later", Local(2026, 3, 4, 12), Local(2026, 3, 11, 12), true},
      // 00:30 in Berlin is still the previous day in UTC: the local day decides.
      {"same UTC day, next local day", Local(2026, 3, 10, 1, 30), Local(2026, 3, 11, 0, 30), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartEngine(c.now, engine::PrefsStore::InMemory());
    // Has to come after the new engine, which brings an empty store, and before the load, which
    // reads these keys.
    StoreUsedShop(c.lastEnd);
    ProfileSet p;
    p.LoadAll();
    EXPECT_EQ(p.shop.freeGemBuyCount, c.refilled ? 3 : 0);
    EXPECT_EQ(p.shop.freeGoldBuyCount, c.refilled ? 2 : 1);
    EXPECT_EQ(p.shop.boughtPackages, (std::vector<std::string>{"weekly_pack", "starter"}));
  }
}

// ISO weeks begin on Monday and may cross the end of a year. Almost seven days from Monday to
// Sunday keep the list, while 40 minutes across Sunday midnight empty it. Two moments share a week
// only if both the ISO year and the week number agree.
TEST_F(ShopProfileTest, WeeklyListIsEmptiedInANewIsoWeek) {
  const struct {
    const char* name;
    engine::SystemTime lastEnd;
    engine::SystemTime now;
    bool emptied;
  } cases[] = {
      {"Monday to Sunday of the same week", Local(2026, 3, 9, 0, 1), Local(2026, 3, 15, 23, 59), false},
      {"Sunday night to Monday morning", Local(2026, 3, 15, 23, 30), Local(2026, 3, 16, 0, 10), true},
      {"same weekday a week later", Local(2026, 3, 11, 12), Local(2026, 3, 18, 12), true},
      // 31 Dec 2024 and 1 Jan 2025 are both in week 1 of 2025.
      {"Tuesday 31 Dec to Wednesday 1 Jan", Local(2024, 12, 31, 20), Local(2025, 1, 1, 9), false},
      // 1 Jan 2024 is in week 1 of 2024, 30 Dec 2024 in week 1 of 2025: the same calendar year and
      // week number, a year apart.
      {"1 Jan to 30 Dec of the same calendar year", Local(2024, 1, 1, 12), Local(2024, 12, 30, 12), true},
      // 31 Dec 2020 and 1 Jan 2021 are both in week 53 of 2020.
      {"Thursday 31 Dec to Friday 1 Jan in week 53", Local(2020, 12, 31, 12), Local(2021, 1, 1, 12), false},
      {"Sunday 3 Jan to Monday 4 Jan 2021", Local(2021, 1, 3, 12), Local(2021, 1, 4, 12), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartEngine(c.now, engine::PrefsStore::InMemory());
    StoreUsedShop(c.lastEnd);
    ProfileSet p;
    p.LoadAll();
    EXPECT_EQ(p.shop.boughtThisWeekPackages, c.emptied ? std::vector<std::string>{} : WEEKLY);
    EXPECT_EQ(p.shop.IsBoughtThisWeek("weekly_pack"), !c.emptied);
    // The all-time list is never reset.
    EXPECT_TRUE(p.shop.IsBoughtBefore("weekly_pack"));
  }
}

// Each run a new engine on the same store, its device clock as given, using up the free gems.
// The game's now never starts before the end of the last run, so a clock set forward and back
// again refills once, and the next refill waits for the next day after the latest end.
TEST_F(ShopProfileTest, ADeviceClockSetForthAndBackRefillsOnlyOnce) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "shop_clock_back";
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "prefs.sqlite";
  const struct {
    const char* name;
    engine::SystemTime device;
    bool refilled;
  } runs[] = {
      {"first run", Local(2026, 3, 11, 10), true},
      {"the clock three days ahead", Local(2026, 3, 14, 10), true},
      {"the clock back to the real day", Local(2026, 3, 11, 11), false},
      {"the real clock past the last end, same day", Local(2026, 3, 14, 11), false},
      {"the next real day", Local(2026, 3, 15, 9), true},
  };
  // Starts at the clock's epoch, long before any device time, so the first run is expected to
  // start at its own device time.
  engine::SystemTime lastEnd{};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    StartEngineOnFile(run.device, file);
    ASSERT_NE(eng->Prefs(), nullptr);
    ProfileSet p;
    p.LoadAll();
    // A run that does not refill shows the 0 saved by the run before it.
    EXPECT_EQ(p.shop.freeGemBuyCount, run.refilled ? 3 : 0);
    // In the third run the device says 11 March 11:00 but the last end was 14 March 10:00, so the
    // session starts at the latter. That is the same day as the last end, hence no refill.
    EXPECT_EQ(p.player.curSessionStartTime.ToSystemTime(), std::max(run.device, lastEnd));
    p.shop.freeGemBuyCount = 0;
    // Stores the used-up counter together with the session end that the next run is measured
    // against.
    p.SaveAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    lastEnd = p.player.curSessionEndTime.ToSystemTime();
  }
  EXPECT_EQ(Errors(), 0u);
  eng.reset();
  std::filesystem::remove_all(dir);
}

// 99 is more than the day's 3 gems and -2 is below zero. Each is replaced by the full number for
// the day, not by the nearest limit, which would be 0 for the gold.
TEST_F(ShopProfileTest, ACounterOutsideTheDaysPackagesIsLoggedKeptAsideAndReadAsTheDays) {
  PlayerPrefs::SetInt("free_gem_count", 99);
  PlayerPrefs::SetInt("free_gold_count", -2);
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.shop.freeGemBuyCount, 3);
  EXPECT_EQ(p.shop.freeGoldBuyCount, 2);
  EXPECT_EQ(Errors("ShopProfile : key : free_gem_count :"), 1u);
  EXPECT_EQ(Errors("ShopProfile : key : free_gold_count :"), 1u);
  // The save puts the corrected numbers under the normal keys, and the copies of the rejected ones
  // have to outlast it.
  p.shop.Save();
  EXPECT_EQ(Store().GetString("free_gem_count.unreadable"), "99");
  EXPECT_EQ(Store().GetString("free_gold_count.unreadable"), "-2");
}

TEST_F(ShopProfileTest, ResumingOnMondayAfterPausingOnSundayResetsWeekAndDay) {
  StartEngine(Local(2026, 3, 15, 21), engine::PrefsStore::InMemory());
  ProfileSet p;
  p.LoadAll();
  p.shop.AddBoughtPackage("weekly_pack", true);
  p.shop.freeGemBuyCount = 0;
  clock->Advance(std::chrono::hours{2});  // Sunday 23:00: the game goes to the background
  // The order matters: the player goes before the shop on pausing and on resuming, as in LoadAll,
  // because the shop judges by the player's session times.
  p.SaveAll();
  p.player.ProcessApplicationPause(true);
  p.shop.ProcessApplicationPause(true);
  // Pausing alone resets nothing, as it is still Sunday.
  EXPECT_TRUE(p.shop.IsBoughtThisWeek("weekly_pack"));

  clock->Advance(std::chrono::hours{2});  // Monday 01:00
  p.player.ProcessApplicationPause(false);
  p.shop.ProcessApplicationPause(false);
  EXPECT_FALSE(p.shop.IsBoughtThisWeek("weekly_pack"));
  EXPECT_TRUE(p.shop.IsBoughtBefore("weekly_pack"));
  // The same resume also crosses midnight, so the daily refill happens along with the weekly
  // reset, without a new load.
  EXPECT_EQ(p.shop.freeGemBuyCount, 3);
}

// A repeated purchase adds no second entry, and the lists keep the order of the first purchases. A
// package with a weekly bonus is entered in both lists.
TEST_F(ShopProfileTest, BoughtPackagesAreListedOnceAndWeeklyOnlyWithAWeeklyBonus) {
  ProfileSet p;
  p.LoadAll();
  p.shop.AddBoughtPackage("gem_1", false);
  p.shop.AddBoughtPackage("weekly", true);
  p.shop.AddBoughtPackage("weekly", true);
  p.shop.AddBoughtPackage("gem_1", false);
  EXPECT_EQ(p.shop.boughtPackages, (std::vector<std::string>{"gem_1", "weekly"}));
  EXPECT_EQ(p.shop.boughtThisWeekPackages, (std::vector<std::string>{"weekly"}));
  EXPECT_FALSE(p.shop.IsBoughtThisWeek("gem_1"));
  EXPECT_FALSE(p.shop.IsBoughtBefore("other"));
  p.shop.Save();
  EXPECT_EQ(Store().GetString("bought_packages"), "gem_1,weekly");
  EXPECT_EQ(Store().GetString("bought_packages_this_week"), "weekly");
}

TEST_F(ShopProfileTest, NoAdsIsOnDiskAtOnceAndTurnsTheBannerOff) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "shop_no_ads";
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "prefs.sqlite";
  StartEngineOnFile(Local(2026, 3, 11, 10), file);
  ASSERT_NE(eng->Prefs(), nullptr);
  {
    // The inner block drops this set without SaveAll, so whatever the next run finds was written
    // by SetNoAds itself.
    ProfileSet p;
    p.LoadAll();
    p.shop.SetNoAds();
    EXPECT_TRUE(p.shop.isNoAds);
    // The banner switch is true in the test configuration and is turned off through the shop's
    // link to it.
    EXPECT_FALSE(p.config.showBannerAds);
    EXPECT_EQ(Store().GetInt("no_ads"), 1);
    // Nothing is waiting to be written, so the purchase would survive the process ending right
    // here.
    EXPECT_FALSE(Store().HasUnflushedChanges());
  }
  // Killed before any save of the profiles: the next run still owns no-ads.
  StartEngineOnFile(Local(2026, 3, 11, 11), file);
  ASSERT_NE(eng->Prefs(), nullptr);
  ProfileSet next;
  next.LoadAll();
  EXPECT_TRUE(next.shop.isNoAds);
  eng.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(ShopProfileTest, MissingShopDataOrPlayerIsLoggedNotHidden) {
  ProfileSet p;
  // The links are cut after the constructor has wired them and before the load uses them.
  p.shop.links.freeGemBuyPerDay = nullptr;
  p.shop.links.playerProfile = nullptr;
  p.LoadAll();
  // Without its daily number the gem counter becomes 0, while the gold counter still gets 2 from
  // the link that is left.
  EXPECT_EQ(p.shop.freeGemBuyCount, 0);
  EXPECT_EQ(p.shop.freeGoldBuyCount, 2);
  EXPECT_EQ(Errors("no ShopData"), 1u);
  EXPECT_EQ(Errors("no PlayerProfile"), 2u);
}

}  // namespace
