#include "app/service_manager.h"

#include <string>
#include <vector>

#include "app/game_manager.h"
#include "engine/log.h"

namespace {

// Each gameplay manager adds its step here, keeping this order:
//   BoosterManager (Init), UpgradeManager (Init), IdleRewardManager (Init), PetManager (Init),
//   WeaponManager (Init), GameSpeedManager (Init), TrainHeadManager (Init),
//   BonusStatCalculator (Init), PowerCalculator (Init), LeaderboardManager (no Init),
//   ShopManager (Init), then PetManager.LoadInfosIntoPanel(), SharingManager (no Init),
//   EventChristmasManager (Init).
const std::vector<ServiceManager::InitStep>& Steps() {
  static const std::vector<ServiceManager::InitStep> steps{};
  return steps;
}

}  // namespace

std::span<const ServiceManager::InitStep> ServiceManager::InitOrder() { return Steps(); }

void ServiceManager::Init() { InitServices(); }

void ServiceManager::InitServices() {
  for (const InitStep& step : InitOrder()) {
    engine::Log::Debug("app", "ServiceManager init " + std::string(step.name));
    step.run(*this);
  }
}

void ServiceManager::Start() { GameManager::Instance()->isInGameplay = true; }
