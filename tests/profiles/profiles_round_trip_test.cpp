// Every profile saved, the engine thrown away, a new engine on the same store file: every value
// reads back equal.
#include <gtest/gtest.h>

#include <filesystem>

#include "profile_test_support.h"
#include "profiles/player_prefs.h"

namespace {

using engine::BigInteger;
using profile_test::Local;
using profile_test::ProfileSet;
using ProfilesRoundTripTest = profile_test::ProfilesTest;

// Values that differ from every default, and that the load corrections leave as they are.
void Fill(ProfileSet& p) {
  // Two of the seven flags are false, so a load that sets them all alike fails the comparison.
  TutorialProfile& t = p.tutorial;
  t.isCompleteBuyAndMerge = true;
  t.isCompleteUseBooster = true;
  t.isCompleteClickFightBoss = true;
  t.isCompleteBossHunt = true;
  t.isCompleteSummonPet = false;
  t.isCompleteEquipPet = true;
  t.isCompleteSummonWeapon = false;

  PlayerProfile& pl = p.player;
  // Thirty digits do not fit a 64-bit integer, and a double would lose the low ones, so the gold
  // has to be stored with all its digits.
  pl.currentGold = BigInteger::Parse("123456789012345678901234567890");
  pl.currentDiamond = BigInteger::Parse("5");
  pl.trainTicket = 42;
  pl.currentExp = 33;
  pl.currentGameLevel = 4;
  pl.currentGameStage = 3;
  pl.currentPlayerLevel = 12;
  pl.x2SpeedTime = 321;
  pl.maxWagonCount = 11;
  pl.watchedAdsCount = 6;
  pl.isFirstTimeOpen = true;
  // Each bonus type gets its own number, from 2 to 6, so values swapped between types show up as a
  // difference.
  pl.currentLevelUpBonus = {{BonusStatsType::Attack, 2},
                            {BonusStatsType::CriticalRate, 3},
                            {BonusStatsType::CriticalDmg, 4},
                            {BonusStatsType::GoldBonus, 5},
                            {BonusStatsType::None, 6}};
  pl.SaveLevelUpBonusWaitClaim({3, 1, 0});
  // The repeated 4 must survive: four wagons go in and four have to come back.
  pl.SetWagons(std::vector<int>{5, 4, 4, 1});

  ShopProfile& s = p.shop;
  // Both counts lie within the day's 3 gems and 2 golds, so the load accepts them, and both differ
  // from those numbers, so an unwanted refill would be noticed.
  s.freeGemBuyCount = 1;
  s.freeGoldBuyCount = 0;
  // The weekly package goes into both lists and the other one only into the all-time list, so the
  // two lists differ and mixing up their keys would fail.
  s.AddBoughtPackage("weekly_pack", true);
  s.AddBoughtPackage("gem_pack", false);

  SharingProfile& sh = p.sharing;
  sh.successSharingCount = 3;
  sh.hasAlreadyRatedGame = true;
  sh.currentMaxLevelWin = 20;
  sh.levelWonLeft = 7;
  // A whole second, because the stored text has no fractions: milliseconds here would be cut and
  // the equality check would fail.
  sh.firstTimestampHavingFeature = SharingProfile::DateTime(Local(2026, 3, 1, 8, 15, 30), profile_test::Zone());
}

TEST_F(ProfilesRoundTripTest, EverySavedValueReadsBackFromTheFileInANewEngine) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "profiles_round_trip";
  // Leftovers of an aborted run would otherwise be loaded as the starting values.
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "prefs.sqlite";
  const engine::SystemTime start = Local(2026, 3, 11, 10, 0, 0);

  StartEngineOnFile(start, file);
  ASSERT_NE(eng->Prefs(), nullptr);
  ProfileSet before;
  // The player is filled in at stage 3, below both thresholds. The second set gets the same two
  // values, so both loads run under the same configuration.
  before.config.stageUnlockBossHunt = 20;
  before.config.stageEnableEquipWeapon = 30;
  // The load comes before the fill because it writes starting values into the fields, and would
  // replace the filled ones in the other order.
  before.LoadAll();
  Fill(before);
  // Moves the clock from 10:00 to 10:30, so that the session's end differs from its start.
  clock->Advance(std::chrono::minutes{30});
  before.SaveAll();
  // Called after SaveAll, so this value reaches the file through SetNoAds itself and not through
  // the profiles' save.
  before.shop.SetNoAds();
  ASSERT_TRUE(PlayerPrefs::Save());

  // At 11:00 on the same Wednesday neither the daily refill nor the weekly reset applies, so the
  // shop's values must come back as they were saved.
  StartEngineOnFile(start + std::chrono::hours{1}, file);
  ASSERT_NE(eng->Prefs(), nullptr);
  ProfileSet after;
  after.config.stageUnlockBossHunt = 20;
  after.config.stageEnableEquipWeapon = 30;
  after.LoadAll();

  const TutorialProfile& t0 = before.tutorial;
  const TutorialProfile& t1 = after.tutorial;
  EXPECT_EQ(t1.isCompleteBuyAndMerge, t0.isCompleteBuyAndMerge);
  EXPECT_EQ(t1.isCompleteUseBooster, t0.isCompleteUseBooster);
  EXPECT_EQ(t1.isCompleteClickFightBoss, t0.isCompleteClickFightBoss);
  EXPECT_EQ(t1.isCompleteBossHunt, t0.isCompleteBossHunt);
  EXPECT_EQ(t1.isCompleteSummonPet, t0.isCompleteSummonPet);
  EXPECT_EQ(t1.isCompleteEquipPet, t0.isCompleteEquipPet);
  EXPECT_EQ(t1.isCompleteSummonWeapon, t0.isCompleteSummonWeapon);

  const PlayerProfile& p0 = before.player;
  const PlayerProfile& p1 = after.player;
  EXPECT_EQ(p1.currentGold, p0.currentGold);
  EXPECT_EQ(p1.currentDiamond, p0.currentDiamond);
  EXPECT_EQ(p1.trainTicket, p0.trainTicket);
  EXPECT_EQ(p1.currentExp, p0.currentExp);
  EXPECT_EQ(p1.currentGameLevel, p0.currentGameLevel);
  EXPECT_EQ(p1.currentGameStage, p0.currentGameStage);
  EXPECT_EQ(p1.currentPlayerLevel, p0.currentPlayerLevel);
  EXPECT_EQ(p1.x2SpeedTime, p0.x2SpeedTime);
  EXPECT_EQ(p1.maxWagonCount, p0.maxWagonCount);
  EXPECT_EQ(p1.watchedAdsCount, p0.watchedAdsCount);
  EXPECT_EQ(p1.isFirstTimeOpen, p0.isFirstTimeOpen);
  EXPECT_EQ(p1.currentLevelUpBonus, p0.currentLevelUpBonus);
  EXPECT_EQ(p1.LevelUpBonusWaitClaim, p0.LevelUpBonusWaitClaim);
  EXPECT_EQ(p1.wagons, p0.wagons);
  // The previous session as it was saved.
  ASSERT_TRUE(p1.lastSessionStartTime && p1.lastSessionEndTime);
  // The fields differ on purpose: what was the current session for the saved set is the last
  // session for the loaded one.
  EXPECT_EQ(p1.lastSessionStartTime->ToSystemTime(), p0.curSessionStartTime.ToSystemTime());
  EXPECT_EQ(p1.lastSessionEndTime->ToSystemTime(), p0.curSessionEndTime.ToSystemTime());
  // Checked against the clock as well, since a wrong end time shared by both sets would pass the
  // comparison above.
  EXPECT_EQ(p1.lastSessionEndTime->ToSystemTime(), start + std::chrono::minutes{30});

  const ShopProfile& s0 = before.shop;
  const ShopProfile& s1 = after.shop;
  EXPECT_EQ(s1.freeGemBuyCount, s0.freeGemBuyCount);
  EXPECT_EQ(s1.freeGoldBuyCount, s0.freeGoldBuyCount);
  EXPECT_EQ(s1.isNoAds, true);
  EXPECT_EQ(s1.boughtThisWeekPackages, s0.boughtThisWeekPackages);
  EXPECT_EQ(s1.boughtPackages, s0.boughtPackages);

  const SharingProfile& h0 = before.sharing;
  const SharingProfile& h1 = after.sharing;
  EXPECT_EQ(h1.successSharingCount, h0.successSharingCount);
  EXPECT_EQ(h1.hasAlreadyRatedGame, h0.hasAlreadyRatedGame);
  EXPECT_EQ(h1.currentMaxLevelWin, h0.currentMaxLevelWin);
  EXPECT_EQ(h1.levelWonLeft, h0.levelWonLeft);
  EXPECT_EQ(h1.firstTimestampHavingFeature, h0.firstTimestampHavingFeature);

  // A value replaced during a load is logged as an error, so zero errors means that no stored
  // value was rejected.
  EXPECT_EQ(Errors(), 0u);
  // The engine owns the open store, and Windows does not delete a file that is still open, so the
  // engine goes first.
  eng.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
