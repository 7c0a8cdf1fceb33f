/*
 * Registers the game's profiles with the GameManager and pins their order in its list, then
 * initialises them and checks that they are linked to one another. The order is compared by
 * dynamic type, so swapping two registrations fails the test even though the count stays 8.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/game_manager.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "game/game.h"
#include "profiles/pet_profile.h"
#include "profiles/player_profile.h"
#include "profiles/sharing_profile.h"
#include "profiles/shop_profile.h"
#include "profiles/train_head_profile.h"
#include "profiles/tutorial_profile.h"
#include "profiles/weapon_profile.h"
#include "progression/upgrade_profile.h"

TEST(GameProfiles, TutorialLoadsBeforeThePlayerAndEveryProfileIsRegistered) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  eng.SetPrefs(engine::PrefsStore::InMemory());
  GameManager::RegisterTemplate(eng.GetResources());
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  game::RegisterProfiles(*gm);
  // Fatal, because the lines below index p[0] to p[7] and would read past the end of a shorter
  // list.
  ASSERT_EQ(gm->profiles.size(), 8u);
  const auto& p = gm->profiles;
  EXPECT_EQ(typeid(*p[0]), typeid(TutorialProfile));
  EXPECT_EQ(typeid(*p[1]), typeid(PlayerProfile));
  EXPECT_EQ(typeid(*p[2]), typeid(ShopProfile));
  EXPECT_EQ(typeid(*p[3]), typeid(SharingProfile));
  EXPECT_EQ(typeid(*p[4]), typeid(UpgradeProfile));
  EXPECT_EQ(typeid(*p[5]), typeid(WeaponProfile));
  EXPECT_EQ(typeid(*p[6]), typeid(PetProfile));
  EXPECT_EQ(typeid(*p[7]), typeid(TrainHeadProfile));
  gm->InitProfiles();
  auto player = gm->GetProfile<PlayerProfile>();
  ASSERT_NE(player, nullptr);
  // Pointers are compared, so the link must lead to the very object GetProfile hands out.
  EXPECT_EQ(player->links.tutorialProfile(), gm->GetProfile<TutorialProfile>().get());
  EXPECT_EQ(gm->GetProfile<SharingProfile>()->links.playerProfile(), player.get());
}
