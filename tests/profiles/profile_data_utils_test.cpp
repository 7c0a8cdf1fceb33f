/*
 * Checks how a field name becomes a preference key, and that the string builder used for it
 * carries nothing from one call to the next. These keys name stored entries, so a changed rule
 * would cut existing saves off from their values.
 */
#include "profiles/profile_data_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileDataUtils, KeyFromFieldName) {
  // In these cases a character that is not a lowercase letter gets "_" before it, and letters are
  // upper-cased: level2Count becomes LEVEL_2_COUNT. An underscore is treated the same way, hence
  // MY__FIELD. Prefix and suffix are added unchanged.
  const struct {
    const char* field;
    const char* prefix;
    const char* suffix;
    const char* key;
  } cases[] = {
      {"currentPlayerRanking", "LEADERBOARD_", "", "LEADERBOARD_CURRENT_PLAYER_RANKING"},
      {"successSharingCount", "SHARING_", "", "SHARING_SUCCESS_SHARING_COUNT"},
      {"lastTimeClaimedDailyRankingReward", "LEADERBOARD_", "", "LEADERBOARD_LAST_TIME_CLAIMED_DAILY_RANKING_REWARD"},
      {"Upper", "P_", "", "P__UPPER"},  // a leading capital gives "_" right after the prefix
      {"level2Count", "", "_V2", "LEVEL_2_COUNT_V2"},
      {"my_field", "", "", "MY__FIELD"},
      {"ABc", "", "", "_A_BC"},
      {"", "PRE", "SUF", "PRESUF"},
      {"caf\xC3\xA9" "Bar", "", "", "CAF_\xC3\xA9_BAR"},  // a UTF-8 sequence stays whole
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileDataUtils::GetPlayerPrefsKeyByFieldName(c.field, c.prefix, c.suffix), c.key) << c.field;
  }
}

// A short name follows a longer one, so leftover text would be visible in the result.
TEST(ProfileDataUtils, LentBuilderIsLeftEmptyAndItsOldTextIgnored) {
  std::string sb = "left over";
  EXPECT_EQ(ProfileDataUtils::GetPlayerPrefsKeyByFieldName("bestScore", "X_", "", &sb), "X_BEST_SCORE");
  EXPECT_TRUE(sb.empty());
  EXPECT_EQ(ProfileDataUtils::GetPlayerPrefsKeyByFieldName("a", "", "", &sb), "A");
  // The pooled builder does not carry one key into the next either.
  EXPECT_EQ(ProfileDataUtils::GetPlayerPrefsKeyByFieldName("longFieldName"), "LONG_FIELD_NAME");
  EXPECT_EQ(ProfileDataUtils::GetPlayerPrefsKeyByFieldName("b"), "B");
}

}  // namespace
