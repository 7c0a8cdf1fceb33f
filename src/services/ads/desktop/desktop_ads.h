#pragma once
// The ad manager the desktop game runs with, made from the deployment settings:
//   house      the AppLovin-style adapter over the local house-ad network
//   off        no adapter: nothing ever plays, rewarded features grant nothing
//   simulated  no adapter, simulated ads: every rewarded video is granted at once
// Its loading stays off until start-up applies the game configuration.
#include <memory>

#include "services/ads/ad_manager.h"
#include "services/ads/ads_deployment.h"

namespace engine {
class Engine;
}

namespace Kestrel::Ads {

std::unique_ptr<AdManager> CreateAdManager(engine::Engine& eng, const AdsDeployment& deployment);

}  // namespace Kestrel::Ads
