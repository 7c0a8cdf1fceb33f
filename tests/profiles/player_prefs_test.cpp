/*
 * Checks the static PlayerPrefs calls in two states: with a store open on the current engine, and
 * with none. With a store, values written through PlayerPrefs are read back directly from Store()
 * and again through PlayerPrefs, so the two paths check one another. Without one, reads give the
 * caller's default, Save reports false, and the failed calls show up in the engine's log.
 */
#include "profiles/player_prefs.h"

#include <gtest/gtest.h>

#include "prefs_fixture.h"

namespace {

using PlayerPrefsTest = PrefsFixture;

TEST_F(PlayerPrefsTest, ReadsAndWritesTheCurrentEnginesStore) {
  PlayerPrefs::SetInt("i", -4);
  PlayerPrefs::SetLong("l", 1LL << 40);
  PlayerPrefs::SetString("s", "text");
  EXPECT_EQ(Store().GetInt("i"), -4);
  EXPECT_EQ(Store().GetLong("l"), 1LL << 40);
  EXPECT_EQ(Store().GetString("s"), "text");
  EXPECT_TRUE(PlayerPrefs::HasKey("s"));
  EXPECT_EQ(PlayerPrefs::GetInt("i", 9), -4);
  EXPECT_EQ(PlayerPrefs::GetLong("l", 9), 1LL << 40);
  EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "text");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");

  PlayerPrefs::DeleteKey("s");
  EXPECT_FALSE(Store().HasKey("s"));
  EXPECT_TRUE(Store().HasUnflushedChanges());
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(Store().HasUnflushedChanges());
  EXPECT_EQ(Errors(), 0u);
}

TEST(PlayerPrefsWithoutStore, ActsOnNothingAndReportsOncePerKindOfCall) {
  engine::Engine eng(engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr});
  auto& log = eng.GetLog();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
    PlayerPrefs::SetInt("k", 1);
  }
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetLong("k", 5), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_FALSE(PlayerPrefs::Save());
  // Six kinds of call were made: GetInt, SetInt, GetString, GetLong, HasKey and Save. The two in
  // the loop ran three times but count once each.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "no preference store is open"), 6u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlayerPrefs.GetInt"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlayerPrefs.SetInt"), 1u);

  // A later engine starts with nothing reported.
  {
    // Built while eng is still alive, it becomes the engine PlayerPrefs acts on; when the block
    // ends, eng is current again.
    engine::Engine next(engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr});
    PlayerPrefs::GetInt("k");
    EXPECT_EQ(next.GetLog().Count(engine::LogLevel::Error, "PlayerPrefs.GetInt"), 1u);
  }

  // Once a store is open the calls reach it.
  eng.SetPrefs(engine::PrefsStore::InMemory());
  PlayerPrefs::SetInt("k", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
  EXPECT_TRUE(PlayerPrefs::Save());
}

}  // namespace
