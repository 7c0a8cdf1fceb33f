#include "game/game.h"

#include <memory>
#include <utility>

#include "app/game_manager.h"
#include "app/service_manager.h"
#include "battle/battle_setup.h"
#include "battle/controller/game_controller.h"
#include "data/game_config.h"
#include "data/pet_data.h"
#include "data/player_level_data.h"
#include "data/train_head_data.h"
#include "data/weapon_data.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/main_screen_links.h"
#include "game/save_moments.h"
#include "profiles/pet_profile.h"
#include "profiles/player_profile.h"
#include "profiles/sharing_profile.h"
#include "profiles/shop_profile.h"
#include "profiles/train_head_profile.h"
#include "profiles/tutorial_profile.h"
#include "profiles/weapon_profile.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/pet/pet_manager.h"
#include "progression/power_calculator.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/upgrade_profile.h"
#include "ui/register_ads.h"
#include "progression/weapon/weapon_manager.h"
#include "ui/screens/main/main_screen.h"
#include "ui/screens/results/new_train_unlock_panel.h"
#include "ui/screens/results/result_screens.h"

namespace game {

namespace {

// Links resolve when they are used, so they see the data variants and remote values that
// start-up chose.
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

// The gameplay managers in their creation order: a manager's Init may use those above it, never
// those below. The managers still to come take the places the comments give them.
std::vector<ServiceManager::InitStep> ManagerSteps() {
  return {
      // BoosterManager (Init) first.
      {"UpgradeManager", [](ServiceManager&) { UpgradeManager::Instance().Init(); }},
      // IdleRewardManager (Init).
      {"PetManager", [](ServiceManager&) { PetManager::Instance().Init(); }},
      {"WeaponManager", [](ServiceManager&) { WeaponManager::Instance().Init(); }},
      // GameSpeedManager (Init).
      {"TrainHeadManager", [](ServiceManager&) { TrainHeadManager::Instance().Init(); }},
      {"BonusStatCalculator", [](ServiceManager&) { BonusStatCalculator::Instance().Init(); }},
      {"PowerCalculator", [](ServiceManager&) { PowerCalculator::Instance().Init(); }},
      // LeaderboardManager, ShopManager (Init).
      {"PetManager.LoadInfosIntoPanel", [](ServiceManager&) { PetManager::Instance().LoadInfosIntoPanel(); }},
      // SharingManager, EventChristmasManager (Init), in that order.
  };
}

void BuildMainScreenWithLinks(engine::Scene& scene) { LinkMainScreen(BuildMainScreen(scene)); }

void BuildSaveMoments(engine::Scene& scene) {
  engine::Engine::Current().CreateGameObject("SaveMoments", &scene).AddComponent<SaveMoments>();
}

// The battle's objects, with the controller's equipment slot checks after every level change.
void BuildBattleObjectsWithLinks(engine::Scene& scene) {
  BuildBattleObjects(scene);
  if (GameController* controller = GameController::ExistingInstance()) {
    controller->links.checkUnlockSlotEquipPet = [] { PetManager::Instance().CheckUnlockSlotEquipPet(); };
    controller->links.checkUnlockSlotEquipWeapon = [] { WeaponManager::Instance().CheckUnlockSlotEquipWeapon(); };
  }
}

// The result screens, with the new-train popup shown after a paid train-head unlock.
void BuildResultScreensWithLinks(engine::Scene& scene) {
  BuildResultScreens(scene);
  ResultScreens* screens = ResultScreens::Find(scene.GetEngine());
  engine::Handle<NewTrainUnlockPanel> panel;
  if (screens) panel = screens->newTrainUnlockPanel;
  TrainHeadManager::Instance().links.showNewTrainUnlockPanel = [panel](int id) {
    if (NewTrainUnlockPanel* p = panel.Get()) p->SetInfosAndShow(id);
  };
}

}  // namespace

// A profile's Load may read only those listed before it (PlayerProfile reads and corrects
// TutorialProfile; ShopProfile judges its resets by the player's last session).
void RegisterProfiles(GameManager& gameManager) {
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
  auto upgrade = std::make_shared<UpgradeProfile>();
  auto weapon = std::make_shared<WeaponProfile>();
  weapon->links.gameConfig = [] { return Data<GameConfig>(); };
  weapon->links.weaponData = [] { return static_cast<const WeaponData*>(Data<WeaponData>()); };
  auto pet = std::make_shared<PetProfile>();
  pet->links.gameConfig = [] { return Data<GameConfig>(); };
  pet->links.petData = [] { return static_cast<const PetData*>(Data<PetData>()); };
  auto trainHead = std::make_shared<TrainHeadProfile>();
  trainHead->links.trainHeadData = [] { return static_cast<const TrainHeadData*>(Data<TrainHeadData>()); };
  gameManager.profiles = {tutorial, player, shop, sharing, upgrade, weapon, pet, trainHead};
}

std::vector<std::string> RegisterGame(engine::Engine& eng, const GameSetup& setup) {
  std::vector<std::string> errors;

  // The scenes: the splash scene, whose start-up hands the data to the GameManager, and the
  // gameplay scene, which starts with its ServiceManager.
  app::RegisterAppScenes(eng, setup.startup);

  // The profiles, in their load order.
  if (GameManager* gm = GameManager::Instance()) {
    RegisterProfiles(*gm);
  } else {
    errors.push_back("there is no GameManager to list the profiles with");
  }

  // The gameplay managers, created by the ServiceManager in this order.
  ServiceManager::SetInitSteps(eng, ManagerSteps());

  // The battle: unit templates, the zombies' machines, the map scenes, the train.
  for (std::string& e : RegisterBattle(eng, setup.assetsDir, setup.startup.data)) errors.push_back(std::move(e));

  // What every gameplay scene holds after its ServiceManager, in this order: the battle's
  // objects, then the screens over them, each screen linked as it is built.
  app::AddGameplaySceneContributor(eng, BuildBattleObjectsWithLinks);
  app::AddGameplaySceneContributor(eng, BuildSaveMoments);
  if (setup.screens.main) app::AddGameplaySceneContributor(eng, BuildMainScreenWithLinks);
  if (setup.screens.results) app::AddGameplaySceneContributor(eng, BuildResultScreensWithLinks);
  if (setup.screens.ads) RegisterAds(eng, setup.startup.settings);
  return errors;
}

}  // namespace game
