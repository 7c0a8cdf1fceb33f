/*
 * Builds the desktop game's ad manager from the deployment settings. Only the house module
 * installs a factory, which puts an ApplovinModule over a HouseAdNetwork; simulated sets isFakeAds
 * instead, and off does neither.
 */
#include "services/ads/desktop/desktop_ads.h"

#include "services/ads/applovin_module.h"
#include "services/ads/desktop/house_ad_network.h"

namespace Kestrel::Ads {

std::unique_ptr<AdManager> CreateAdManager(engine::Engine& eng, const AdsDeployment& deployment) {
  auto manager = std::make_unique<AdManager>(eng);
  manager->SetAdsConfig(deployment.config);
  manager->adsNetworkConfig = AdsNetworkConfig{.adsModule = AdsModuleType::ApplovinMax, .extras = {deployment.sdkKey}};
  manager->AndroidUnitId = deployment.unitIds;
  manager->IOSUnitId = deployment.unitIds;
  manager->isFakeAds = deployment.module == AdsModuleChoice::Simulated;
  if (deployment.module == AdsModuleChoice::House) {
    // The engine is held by reference and must outlive the factory; the house settings are copied,
    // so the deployment may go.
    manager->moduleFactory = [&eng, house = deployment.house](AdsModuleType type) -> std::unique_ptr<IAdsModule> {
      if (type != AdsModuleType::ApplovinMax) return nullptr;
      return std::make_unique<ApplovinModule>(std::make_unique<HouseAdNetwork>(eng, house));
    };
  }
  return manager;
}

}  // namespace Kestrel::Ads
