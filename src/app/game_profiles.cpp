/*
 * Builds the four profiles and gives them links written as small lambdas that query the
 * GameManager at each call instead of holding pointers. The links can therefore be set up before
 * anything is registered, and they return null until InitProfiles or InitData has run.
 */
#include "app/game_profiles.h"

#include "app/game_manager.h"
#include "data/game_config.h"
#include "data/player_level_data.h"
#include "profiles/player_profile.h"
#include "profiles/sharing_profile.h"
#include "profiles/shop_profile.h"
#include "profiles/tutorial_profile.h"

namespace app {

namespace {
// Uses ExistingInstance so that a lookup does not create a manager. The raw pointer is non-owning;
// the manager's dictionary keeps the object alive.
template <class T>
T* Profile() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetProfile<T>().get() : nullptr;
}
template <class T>
T* Data() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetData<T>().get() : nullptr;
}
}  // namespace

void RegisterGameProfiles(GameManager& gameManager) {
  auto tutorial = std::make_shared<TutorialProfile>();
  auto player = std::make_shared<PlayerProfile>();
  player->links.tutorialProfile = [] { return Profile<TutorialProfile>(); };
  player->links.gameConfig = [] { return Data<GameConfig>(); };
  player->links.playerLevelData = [] { return static_cast<const PlayerLevelData*>(Data<PlayerLevelData>()); };
  auto shop = std::make_shared<ShopProfile>();
  shop->links.playerProfile = [] { return Profile<PlayerProfile>(); };
  shop->links.gameConfig = [] { return Data<GameConfig>(); };
  // The shop's catalogue (ShopData) comes with the shop; until then there are no free daily
  // packages to count.
  shop->links.freeGemBuyPerDay = [] { return 0; };
  shop->links.freeGoldBuyPerDay = [] { return 0; };
  auto sharing = std::make_shared<SharingProfile>();
  sharing->links.playerProfile = [] { return Profile<PlayerProfile>(); };
  // Replaces the whole list. Nothing is loaded yet, so this must happen before
  // GameManager::Initialize.
  gameManager.profiles = {tutorial, player, shop, sharing};
}

}  // namespace app
