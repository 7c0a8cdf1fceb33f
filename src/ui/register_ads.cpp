/*
 * Connects the ad manager to the game's ad doors, layout hooks and gameplay scenes. RegisterAds
 * reads the deployment settings, installs the manager and fills the doors, then registers
 * StartGameplayAds for the scenes. The lambdas hold the engine by reference and look the manager
 * up when they are called, so the engine must outlive them. A missing manager, configuration or
 * profile is treated as a normal state with its own outcome.
 */
#include "ui/register_ads.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_scenes.h"
#include "app/app_services.h"
#include "app/game_manager.h"
#include "battle/controller/game_controller.h"
#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "profiles/shop_profile.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ads_deployment.h"
#include "services/ads/desktop/desktop_ads.h"
#include "services/ads/interstitial.h"
#include "services/ads/rewarded_video.h"
#include "ui/tooltip/toop_tip_panel.h"
#include "ui/ui_game_hooks.h"

using Kestrel::Ads::AdManager;
using Kestrel::Ads::BannerPos;

namespace {

// Null while there is no GameManager or it has no configuration; the callers take that as "no
// banner".
std::shared_ptr<GameConfig> Config() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetData<GameConfig>() : nullptr;
}

void FillDoors(engine::Engine& eng) {
  // Looked up at every call: the doors must never reach a manager that was replaced.
  Kestrel::Ads::RewardedVideo& video = Kestrel::Ads::RewardedVideo::Of(eng);
  video.show = [&eng](Kestrel::Ads::RewardedVideo::RewardCallback onRewardEarned) {
    AdManager* manager = AdManager::Of(eng);
    // Without a manager this reports false and leaves the reward callback uncalled.
    return manager && manager->ShowRewardedVideo(std::move(onRewardEarned), nullptr, {});
  };
  video.isAvailable = [&eng] {
    AdManager* manager = AdManager::Of(eng);
    return manager && manager->IsRewardedVideoAvailable();
  };
  video.onUnavailable = [](std::string_view) {
    if (ToopTipPanel* toast = ToopTipPanel::ExistingInstance()) {
      toast->ShowTooltip(std::string(NO_VIDEO_TOAST));
    } else {
      engine::Log::Info("ui", NO_VIDEO_TOAST);
    }
  };
  Kestrel::Ads::Interstitial::Of(eng).show = [&eng](std::string_view,
                                                   Kestrel::Ads::Interstitial::Continuation onClosed) {
    if (AdManager* manager = AdManager::Of(eng)) {
      manager->ShowInterstitialAds(std::move(onClosed));
    } else if (onClosed) {
      // With no manager the continuation runs at once, so whatever waits for the ad to close can
      // go on.
      onClosed();
    }
  };
}

// What the shop does when the gameplay services start: a no-ads player gets no ads, anyone else
// the banner at the bottom when the configuration wants one.
void StartGameplayAds(engine::Engine& eng) {
  AdManager* manager = AdManager::Of(eng);
  if (!manager) return;
  if (GameController* controller = GameController::ExistingInstance()) {
    // Linked before the no-ads check below, so the battle gets its switch whichever way that check
    // goes.
    controller->links.setShouldShowInter = [&eng](bool on) {
      if (AdManager* m = AdManager::Of(eng)) m->SetShouldShowInter(on);
    };
  } else {
    engine::Log::Warning(AdManager::LOG, "Ads : no battle controller in the gameplay scene; interstitials keep the "
                                         "remote switch");
  }
  GameManager* gm = GameManager::ExistingInstance();
  auto shop = gm ? gm->GetProfile<ShopProfile>() : nullptr;
  if (shop && shop->isNoAds) {
    // Returning after this keeps the banner from being started, whatever the configuration says.
    ApplyNoAdsToAds(*manager, true);
    return;
  }
  auto config = Config();
  if (config && config->showBannerAds) {
    manager->InitBanner();
    manager->ShowBanner(BannerPos::Bottom);
  }
}

}  // namespace

// The parameter sets just the manager's flag; the switches below go off for either value.
void ApplyNoAdsToAds(AdManager& manager, bool isNoAds) {
  manager.noAds = isNoAds;
  manager.SetShouldMRec(false);
  manager.SetShouldShowBanner(false);
  manager.SetShouldShowInter(false);
  manager.SetShouldShowAppOpen(false);
  manager.HideBanner(BannerPos::Bottom);
}

void RegisterAds(engine::Engine& eng, const engine::Settings& settings) {
  std::vector<std::string> problems;
  const Kestrel::Ads::AdsDeployment deployment = Kestrel::Ads::ReadAdsDeployment(settings, problems);
  // Problems in the settings are logged as warnings and do not stop the start-up: the manager is
  // still created from the deployment that was read.
  for (const std::string& p : problems) eng.GetLog().Write(engine::LogLevel::Warning, "settings", p);
  app::AppServices::Of(eng).ads = Kestrel::Ads::CreateAdManager(eng, deployment);
  FillDoors(eng);
  // Only a network that can show a banner needs its room kept.
  if (deployment.module == Kestrel::Ads::AdsModuleChoice::House) {
    // The configuration is read at each call, so the answer is false until the game data exists
    // and follows it from then on. With another module the hook is left as it was.
    UIGameHooks::Of(eng).showBannerAds = [] {
      auto config = Config();
      return config && config->showBannerAds;
    };
  }
  app::AddGameplaySceneContributor(eng, [&eng](engine::Scene&) { StartGameplayAds(eng); });
}
