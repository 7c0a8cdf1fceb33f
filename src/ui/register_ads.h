#pragma once
// Puts the ad layer into the game: the ad manager chosen by the "ads" settings (see
// services/ads/ads_deployment.h) becomes the application's ad service, the rewarded-video and
// interstitial doors go through it, a missing video shows the toast NO_VIDEO_TOAST, the layout
// keeps the banner's room while a banner can show, and every gameplay scene links the battle's
// interstitial switch and starts the banner (or, for a player who owns no-ads, switches the ads
// off). Call after RegisterBattle, before start-up runs.
#include <string_view>

namespace engine {
class Engine;
class Settings;
}  // namespace engine

namespace Kestrel::Ads {
class AdManager;
}

inline constexpr std::string_view NO_VIDEO_TOAST = "No video available !";

void RegisterAds(engine::Engine& eng, const engine::Settings& settings);

// The ads' side of owning the no-ads item: the flag copied into the manager, medium rectangle,
// banner, interstitials and app-open ads switched off, the bottom banner hidden. Rewarded
// features keep working and grant at once.
void ApplyNoAdsToAds(Kestrel::Ads::AdManager& manager, bool isNoAds);
