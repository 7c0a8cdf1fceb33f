// A game killed in play keeps what was bought and won before: the profiles are saved when a level
// ends and after every purchase of wagons or upgrades, not only on pause, quit and each minute.
#include "game/save_moments.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/battle_events.h"
#include "battle/controller/controller_test_support.h"
#include "engine/prefs_store.h"
#include "progression/upgrade_manager.h"

namespace {

using controller_test::BattleWorld;
using controller_test::FRAME;

class SaveMomentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("caboose-save-moments-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    file = dir / "prefs.sqlite3";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // What a game started again now would find in the file: the last committed save.
  std::unique_ptr<engine::PrefsStore> OnDisk(engine::Log& log) const { return engine::PrefsStore::Open(file, log); }

  std::filesystem::path dir, file;
};

TEST_F(SaveMomentsTest, PurchasesAndTheEndOfALevelAreOnDiskBeforeTheNextFrameEnds) {
  BattleWorld w(file);
  w.Prepare();
  w.player->AddGold(engine::BigInteger(10000000));
  w.Play();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  auto* moments = w.eng.FindObjectOfType<game::SaveMoments>();
  ASSERT_NE(moments, nullptr);
  // Nothing bought or won yet: the start of play saves nothing by itself.
  const int quiet = moments->Saves();

  struct Purchase {
    const char* name;
    UpgradeType type;
  };
  const Purchase purchases[] = {{"a wagon", UpgradeType::BuyWagon},
                                {"the attack bonus", UpgradeType::AttackBonus},
                                {"the gold bonus", UpgradeType::GoldBonus}};
  for (const Purchase& p : purchases) {
    SCOPED_TRACE(p.name);
    const int saves = moments->Saves();
    ASSERT_TRUE(UpgradeManager::Instance().CheckUpgrade(p.type, false));
    w.eng.Step(FRAME);
    EXPECT_EQ(moments->Saves(), saves + 1) << "one save for one purchase";
    const auto disk = OnDisk(w.eng.GetLog());
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->GetString(std::string(PlayerProfile::GOLD)), w.player->currentGold.ToString());
    if (p.type == UpgradeType::BuyWagon) {
      const std::string stored = disk->GetString(std::string(PlayerProfile::WAGONS));
      EXPECT_EQ(static_cast<int>(std::count(stored.begin(), stored.end(), ',')) + 1, w.controller->WagonCount());
    }
  }

  // The level is won: the next level, the rewards and the gold are saved with it.
  const int level = w.player->currentGameLevel;
  w.controller->FinishBattle(true);
  w.eng.Step(FRAME);
  const auto disk = OnDisk(w.eng.GetLog());
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(disk->GetInt(std::string(PlayerProfile::GAME_LEVEL)), level + 1);
  EXPECT_EQ(disk->GetString(std::string(PlayerProfile::GOLD)), w.player->currentGold.ToString());
  EXPECT_GT(moments->Saves(), quiet + 3);
  // A quiet frame saves nothing more.
  const int saves = moments->Saves();
  w.eng.Step(FRAME);
  EXPECT_EQ(moments->Saves(), saves);
}

TEST_F(SaveMomentsTest, NothingIsSavedBeforeThePlayersProfilesAreInPlay) {
  BattleWorld w(file);
  w.Prepare();
  w.EnterGameplay();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.gm->isInGameplay = false;  // as on the splash: the loaded profiles may not be complete yet
  auto* moments = w.eng.FindObjectOfType<game::SaveMoments>();
  ASSERT_NE(moments, nullptr);
  PostBattleEvent ended;
  ended.Trigger();
  w.eng.Step(FRAME);
  EXPECT_EQ(moments->Saves(), 0);
  EXPECT_FALSE(moments->SavePending());
}

}  // namespace
