/*
 * Checks the order in which the game's four profiles are registered, and that loading leaves them
 * linked to one another.
 */
#include "app/game_profiles.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "app/game_manager.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "profiles/player_profile.h"
#include "profiles/sharing_profile.h"
#include "profiles/shop_profile.h"
#include "profiles/tutorial_profile.h"

TEST(GameProfiles, TutorialLoadsBeforeThePlayerAndEveryProfileIsRegistered) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  eng.SetPrefs(engine::PrefsStore::InMemory());
  // Has to come before Instance, which builds the manager from this template.
  GameManager::RegisterTemplate(eng.GetResources());
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  app::RegisterGameProfiles(*gm);
  ASSERT_EQ(gm->profiles.size(), 4u);
  const auto& p = gm->profiles;
  // typeid of the dereferenced pointer gives the dynamic type, so a subclass would not pass.
  EXPECT_EQ(typeid(*p[0]), typeid(TutorialProfile));
  EXPECT_EQ(typeid(*p[1]), typeid(PlayerProfile));
  EXPECT_EQ(typeid(*p[2]), typeid(ShopProfile));
  EXPECT_EQ(typeid(*p[3]), typeid(SharingProfile));
  gm->InitProfiles();
  auto player = gm->GetProfile<PlayerProfile>();
  ASSERT_NE(player, nullptr);
  // Raw pointers are compared: a link must lead to the very object the manager returns.
  EXPECT_EQ(player->links.tutorialProfile(), gm->GetProfile<TutorialProfile>().get());
  EXPECT_EQ(gm->GetProfile<SharingProfile>()->links.playerProfile(), player.get());
}
