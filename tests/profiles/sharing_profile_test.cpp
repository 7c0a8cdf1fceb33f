/*
 * Exercises how the sharing profile is stored, how its bad values are repaired on load, and when
 * it asks for a rating or shows the invite button. Each test starts with an empty in-memory store
 * and a fake clock at 10:00 in Berlin, and profile sets made within one test share that store. The
 * rating countdown is driven as the game would: an update after a win, a question whether the
 * request is due, then a reset to a longer interval. Whether a win counts depends on the stage and
 * level held by the player profile.
 */
#include "profiles/sharing_profile.h"

#include <gtest/gtest.h>

#include "profile_test_support.h"
#include "profiles/player_prefs.h"

namespace {

using profile_test::ProfileSet;
using SharingProfileTest = profile_test::ProfilesTest;

TEST_F(SharingProfileTest, KeysAreTheFieldNamesWithThePrefix) {
  ProfileSet p;
  p.LoadAll();
  EXPECT_EQ(p.sharing.currentMaxLevelWin, 10);
  EXPECT_EQ(p.sharing.levelWonLeft, 10);
  // With nothing stored, the moment of the load becomes the timestamp.
  EXPECT_EQ(p.sharing.firstTimestampHavingFeature.ToSystemTime(), clock->TrustedNow());
  p.sharing.successSharingCount = 2;
  p.sharing.hasAlreadyRatedGame = true;
  p.sharing.levelWonLeft = 4;
  p.sharing.Save();
  EXPECT_EQ(Store().GetInt("SHARING_SUCCESS_SHARING_COUNT"), 2);
  EXPECT_EQ(Store().GetInt("SHARING_HAS_ALREADY_RATED_GAME"), 1);
  EXPECT_EQ(Store().GetInt("SHARING_CURRENT_MAX_LEVEL_WIN"), 10);
  EXPECT_EQ(Store().GetInt("SHARING_LEVEL_WON_LEFT"), 4);
  // Stored in UTC: 10:00 in Berlin is 09:00Z in March before summer time starts.
  EXPECT_EQ(Store().GetString("SHARING_FIRST_TIMESTAMP_HAVING_FEATURE"), "2026-03-11T09:00:00Z");
}

// The values lie just outside the limits where possible: -1 is below zero, 9 is below the shortest
// interval of 10, and 26 is above the longest of 25.
TEST_F(SharingProfileTest, CountersOutsideTheirRangeAreLoggedKeptAsideAndReadAsTheirDefaults) {
  const struct {
    const char* key;
    int stored;
  } cases[] = {{"SHARING_SUCCESS_SHARING_COUNT", -1},
               {"SHARING_CURRENT_MAX_LEVEL_WIN", 9},
               {"SHARING_CURRENT_MAX_LEVEL_WIN", 2147483647},
               {"SHARING_LEVEL_WON_LEFT", 26}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
    // The cases share one engine, so the copies and log records of the previous case have to go
    // before errors are counted again.
    Store().DeleteAll();
    eng->GetLog().ClearRecords();
    PlayerPrefs::SetInt(c.key, c.stored);
    ProfileSet p;
    p.LoadAll();
    EXPECT_EQ(Errors(std::string("SharingProfile : key : ") + c.key + " :"), 1u);
    EXPECT_EQ(p.sharing.successSharingCount, 0);
    EXPECT_EQ(p.sharing.currentMaxLevelWin, 10);
    EXPECT_EQ(p.sharing.levelWonLeft, 10);
    // The rejected number stays readable as text under a second key, even after a later save
    // replaces the original.
    EXPECT_EQ(Store().GetString(std::string(c.key) + ".unreadable"), std::to_string(c.stored));
  }
}

TEST_F(SharingProfileTest, RatingIntervalGrowsByFiveUpToTwentyFive) {
  ProfileSet p;
  p.LoadAll();
  // Past the point where wins start to count. At an earlier stage the countdown would stay at 10
  // and the loop below would run into its limit.
  p.player.currentGameStage = 8;
  p.player.currentGameLevel = 1;
  std::vector<int> winsBetweenRequests;
  for (int request = 0; request < 5; ++request) {
    int wins = 0;
    while (!p.sharing.ShouldShowRateApp()) {
      p.sharing.TryUpdateCountdownToShowRateApp();
      // Ends the loop with a failure if the countdown stops moving.
      ASSERT_LT(++wins, 100);
    }
    winsBetweenRequests.push_back(wins);
    // The first request comes after 10 wins and this sets the next interval to 15, then 20, then
    // 25, where it stays.
    p.sharing.TryResetCountdownToShowRateApp();
  }
  EXPECT_EQ(winsBetweenRequests, (std::vector<int>{10, 15, 20, 25, 25}));
  EXPECT_EQ(p.sharing.currentMaxLevelWin, 25);
}

// The level matters only within stage 6: level 9 of stage 5 does not count, level 1 of stage 7
// does.
TEST_F(SharingProfileTest, CountdownRunsFromStageSixAfterItsFirstLevel) {
  const struct {
    int stage;
    int level;
    int left;
  } cases[] = {{1, 1, 10}, {5, 9, 10}, {6, 1, 10}, {6, 2, 9}, {7, 1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.level);
    ProfileSet p;
    p.LoadAll();
    p.player.currentGameStage = c.stage;
    p.player.currentGameLevel = c.level;
    p.sharing.TryUpdateCountdownToShowRateApp();
    EXPECT_EQ(p.sharing.levelWonLeft, c.left);
    // Not due yet: the reset leaves the countdown alone.
    p.sharing.TryResetCountdownToShowRateApp();
    EXPECT_EQ(p.sharing.levelWonLeft, c.left);
    EXPECT_EQ(p.sharing.currentMaxLevelWin, 10);
  }
}

TEST_F(SharingProfileTest, RatedPlayerIsNeverAskedAgain) {
  ProfileSet p;
  p.LoadAll();
  p.sharing.levelWonLeft = 0;
  EXPECT_TRUE(p.sharing.ShouldShowRateApp());
  p.sharing.hasAlreadyRatedGame = true;
  EXPECT_FALSE(p.sharing.ShouldShowRateApp());
}

TEST_F(SharingProfileTest, InviteRewardsBelowTheSharingCountAreClaimed) {
  ProfileSet p;
  p.LoadAll();
  p.sharing.successSharingCount = 2;
  EXPECT_TRUE(p.sharing.IsInviteFriendRewardAlreadyClaimed(0));
  EXPECT_TRUE(p.sharing.IsInviteFriendRewardAlreadyClaimed(1));
  EXPECT_FALSE(p.sharing.IsInviteFriendRewardAlreadyClaimed(2));
}

TEST_F(SharingProfileTest, InviteButtonOutsideShowsForThreeDays) {
  ProfileSet p;
  p.LoadAll();
  // The timestamp must be in the store. Without it the later load would take its own time as the
  // start and the three days would begin again.
  p.sharing.Save();
  clock->Advance(std::chrono::hours{72});
  ProfileSet later;
  later.LoadAll();
  // Exactly 72 hours still counts, and one second more does not. The same loaded set gives both
  // answers, so the clock is read at the time of the question.
  EXPECT_TRUE(later.sharing.ShouldShowButtonInviteFriendOutside());
  clock->Advance(std::chrono::seconds{1});
  EXPECT_FALSE(later.sharing.ShouldShowButtonInviteFriendOutside());
}

TEST_F(SharingProfileTest, UnreadableTimestampIsLoggedAndBecomesNow) {
  // Among these are a day that February does not have, a text without the final Z, and one with a
  // space in place of the T.
  for (const char* text : {"", "yesterday", "2026-02-30T10:00:00Z", "2026-03-11T09:00:00", "2026-03-11 09:00:00Z"}) {
    SCOPED_TRACE(text);
    PlayerPrefs::SetString("SHARING_FIRST_TIMESTAMP_HAVING_FEATURE", text);
    // The log is kept between cases, so the count before the load is subtracted.
    const std::size_t before = Errors();
    ProfileSet p;
    p.LoadAll();
    EXPECT_EQ(Errors() - before, 1u);
    EXPECT_EQ(p.sharing.firstTimestampHavingFeature.ToSystemTime(), clock->TrustedNow());
  }
}

TEST_F(SharingProfileTest, TimestampTextReadsBackToTheSameSecond) {
  // On this night the clocks go back and 02:30:59 occurs twice in Berlin. The UTC text keeps the
  // two apart, and the 750 milliseconds are cut off.
  const engine::SystemTime t = profile_test::Local(2024, 10, 27, 2, 30, 59) + std::chrono::milliseconds{750};
  SharingProfile::DateTime out;
  const std::string text = SharingProfile::FormatTimestamp(SharingProfile::DateTime(t, profile_test::Zone()));
  ASSERT_TRUE(SharingProfile::ParseTimestamp(text, out)) << text;
  EXPECT_EQ(out.ToSystemTime(), std::chrono::floor<std::chrono::seconds>(t));
}

}  // namespace
