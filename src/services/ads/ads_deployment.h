#pragma once
// The ad layer's deployment settings, read from the "ads" object of the settings:
//
//   module                       "house" (the local house-ad network), "off" (no adapter: no ad
//                                ever plays, rewarded features grant nothing) or "simulated"
//                                (every rewarded video is granted at once, no interstitial plays)
//   sdk_key                      the mediation SDK key; empty: logged, the game runs without ads
//   unit_ids.<kind>              banner, interstitial, rewarded, app_open, mrec; empty: that kind
//                                never loads
//   check_load_interval_seconds  period of the load requests (real time)
//   app_open_interval_seconds    least time between two app-open ads on return
//   show_inter_when_no_reward    an interstitial stands in for a rewarded video that is not ready
//   banner_position, mrec_position, banner_color ([r, g, b, a] from 0 to 1), test_ads
//   house.fill_rate, house.load_latency_ms, house.display_failure_rate, house.rewarded_seconds,
//   house.interstitial_seconds, house.seed   the house network (services/ads/desktop)
//
// A value of the wrong type or out of its range, an unknown module or a key the game does not
// read is reported as a problem and the default is used; nothing else changes.
#include <cstdint>
#include <string>
#include <vector>

#include "services/ads/ads_types.h"

namespace engine {
class Settings;
}

namespace Kestrel::Ads {

enum class AdsModuleChoice : std::uint8_t { House, Off, Simulated };

struct HouseAdSettings {
  double fillRate = 0.9;
  double loadLatencyMs = 800;
  double displayFailureRate = 0;
  double rewardedSeconds = 15;
  double interstitialSeconds = 5;
  std::uint64_t seed = 1;
};

struct AdsDeployment {
  AdsModuleChoice module = AdsModuleChoice::House;
  std::string sdkKey;
  AdUnitTable unitIds;
  HouseAdSettings house;
  // The authored part of AdsConfig; start-up adds the game configuration's switches.
  AdsConfig config;
};

AdsDeployment ReadAdsDeployment(const engine::Settings& settings, std::vector<std::string>& problems);

std::string_view UnitIdKey(AdsType type);

}  // namespace Kestrel::Ads
