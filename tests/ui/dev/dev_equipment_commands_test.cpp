// The developer options' equipment commands, called as the page calls them, on a gameplay world
// built from the shipped assets.
#include <gtest/gtest.h>

#include "battle/controller/controller_test_support.h"
#include "profiles/pet_profile.h"
#include "profiles/train_head_profile.h"
#include "profiles/weapon_profile.h"
#include "progression/train_head/train_head_manager.h"
#include "ui/dev/dev_commands.h"

namespace {

using controller_test::BattleWorld;

class DevEquipmentCommandsTest : public ::testing::Test {
 protected:
  // Needs the gameplay scene but no running battle: the grant and unlock commands are refused
  // without that scene, as the last test shows.
  void Enter() {
    w.Prepare();
    w.EnterGameplay();
  }
  BattleWorld w;
};

TEST_F(DevEquipmentCommandsTest, ShardsAreGrantedThroughTheManagers) {
  Enter();
  ASSERT_TRUE(DevCommands::GrantWeaponShards(3, 5));
  const ItemWeaponProfileData* weapon = w.gm->GetProfile<WeaponProfile>()->Find(3);
  EXPECT_EQ(weapon->weaponStatus, WeaponStatus::Unlocked);
  // Unlocking uses up one shard: of the 5 granted, 4 remain. The pet below follows the same rule,
  // 2 granted and 1 left.
  EXPECT_EQ(weapon->shardCount, 4);
  ASSERT_TRUE(DevCommands::GrantPetShards(7, 2));
  const ItemPetProfileData* pet = w.gm->GetProfile<PetProfile>()->Find(7);
  EXPECT_EQ(pet->petStatus, PetStatus::Unlocked);
  EXPECT_EQ(pet->shardCount, 1);
}

TEST_F(DevEquipmentCommandsTest, BadGrantsAreRefusedAndChangeNothing) {
  Enter();
  // Three texts cover four refusals, because the amounts 0 and -3 share the first one. Unknown ids
  // have different wording for weapons and pets.
  w.expectedErrors = {"must be more than 0", "Not found weapon with id: 99", "Not found item with id: 99"};
  EXPECT_FALSE(DevCommands::GrantWeaponShards(0, 0));
  EXPECT_FALSE(DevCommands::GrantPetShards(0, -3));
  EXPECT_FALSE(DevCommands::GrantWeaponShards(99, 1));
  EXPECT_FALSE(DevCommands::GrantPetShards(99, 1));
  // Id 0 exists, so its grants fail on the amount alone, and the item must still be locked
  // afterwards.
  EXPECT_EQ(w.gm->GetProfile<WeaponProfile>()->Find(0)->weaponStatus, WeaponStatus::Lock);
  EXPECT_EQ(w.gm->GetProfile<PetProfile>()->Find(0)->petStatus, PetStatus::Lock);
}

TEST_F(DevEquipmentCommandsTest, AHeadIsUnlockedOnceAndWatchedVideosAreAdded) {
  Enter();
  // Kept as a baseline: the last check compares against it to show that unlocking a head spends
  // none of the watched videos.
  const int videos = w.player->watchedAdsCount;
  ASSERT_TRUE(DevCommands::AddWatchedAds(8));
  EXPECT_EQ(w.player->watchedAdsCount, videos + 8);
  ASSERT_TRUE(DevCommands::UnlockTrainHead(2));
  EXPECT_EQ(w.gm->GetProfile<TrainHeadProfile>()->TrainHeadInfos.at(2).level, 1);
  EXPECT_FALSE(DevCommands::UnlockTrainHead(2)) << "already unlocked";
  // The refused second unlock must not raise the head's level above 1.
  EXPECT_EQ(w.gm->GetProfile<TrainHeadProfile>()->TrainHeadInfos.at(2).level, 1);
  EXPECT_EQ(w.player->watchedAdsCount, videos + 8) << "a granted head costs nothing";
}

TEST(DevEquipmentCommandsNoGame, BeforeTheGameplaySceneNothingIsGranted) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  EXPECT_FALSE(DevCommands::GrantWeaponShards(0, 1));
  EXPECT_FALSE(DevCommands::UnlockTrainHead(1));
  // Both commands log the same reason, one for the shards and one for the head, which makes two.
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error, "(no gameplay scene)"), 2u);
}

}  // namespace
