/*
 * Checks that the tutorial profile saves its flags as integers under the plain field names and
 * rebuilds them on Load. Two early steps, isCompleteBuy and isCompleteStartGame, take their value
 * from the stored isCompleteBuyAndMerge.
 */
#include "profiles/tutorial_profile.h"

#include <gtest/gtest.h>

#include "prefs_fixture.h"
#include "profiles/player_prefs.h"

namespace {

using TutorialProfileTest = PrefsFixture;

TEST_F(TutorialProfileTest, FlagsAreStoredUnderTheirFieldNames) {
  TutorialProfile t;
  t.Load();
  t.isCompleteUseBooster = true;
  t.isCompleteSummonWeapon = true;
  t.Save();
  const struct {
    const char* key;
    int value;
  } expected[] = {
      {"isCompleteBuyAndMerge", 0}, {"isCompleteUseBooster", 1}, {"isCompleteClickFightBoss", 0},
      {"isCompleteBossHunt", 0},    {"isCompleteSummonPet", 0},  {"isCompleteEquipPet", 0},
      {"isCompleteSummonWeapon", 1},
  };
  for (const auto& e : expected) {
    EXPECT_TRUE(Store().HasKey(e.key)) << e.key;
    EXPECT_EQ(Store().GetInt(e.key), e.value) << e.key;
  }
  // The exact count shows that isCompleteBuy and isCompleteStartGame get no keys of their own;
  // they can be derived on Load.
  EXPECT_EQ(Store().Size(), 7u);
}

TEST_F(TutorialProfileTest, FirstStepsFollowTheWholeBuyAndMergeTutorial) {
  for (int stored : {0, 1, 2}) {
    SCOPED_TRACE(stored);
    // The value 2 tells a comparison with 1 apart from a test for non-zero.
    PlayerPrefs::SetInt("isCompleteBuyAndMerge", stored);
    TutorialProfile t;
    t.isCompleteBuy = true;  // stale in-memory values are replaced
    t.isCompleteStartGame = true;
    t.Load();
    const bool done = stored == 1;  // only a stored 1 is true
    EXPECT_EQ(t.isCompleteBuyAndMerge, done);
    EXPECT_EQ(t.isCompleteBuy, done);
    EXPECT_EQ(t.isCompleteStartGame, done);
  }
}

}  // namespace
