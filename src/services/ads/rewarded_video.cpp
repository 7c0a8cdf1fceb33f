/*
 * Routes reward requests from features to the function held in show. Show asks IsAvailable first,
 * and its failing paths end in ReportUnavailable and false, so the caller grants nothing.
 */
#include "services/ads/rewarded_video.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Ads {

RewardedVideo& RewardedVideo::Of(engine::Engine& eng) { return eng.Service<RewardedVideo>(); }

RewardedVideo& RewardedVideo::Current() { return Of(engine::Engine::Current()); }

bool RewardedVideo::IsAvailable() const {
  if (!show) return false;
  // With no readiness check installed, a set show alone counts as available.
  return !isAvailable || isAvailable();
}

void RewardedVideo::ReportUnavailable(std::string_view feature) const {
  if (onUnavailable) onUnavailable(feature);
}

bool RewardedVideo::Show(std::string_view feature, RewardCallback onRewardEarned) {
  if (!show) {
    engine::Log::Error(std::string(feature) + " : no rewarded video can be shown (no ad manager); nothing is granted");
    ReportUnavailable(feature);
    return false;
  }
  if (!IsAvailable()) {
    engine::Log::Error(std::string(feature) + " : no rewarded video is ready; nothing is granted");
    ReportUnavailable(feature);
    return false;
  }
  // A ready answer is no promise: show can still refuse, and the player is told then too.
  if (show(std::move(onRewardEarned))) return true;
  ReportUnavailable(feature);
  return false;
}

}  // namespace Kestrel::Ads
