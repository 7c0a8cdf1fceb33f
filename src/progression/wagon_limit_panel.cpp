/*
 * Works out the wagon limit before and after the offer, and raises it once a video has been
 * watched. OnWatchAdsClicked tests the offer and starts the video; the limit changes only in the
 * reward callback, which may run when the panel no longer exists. The callback therefore looks the
 * player up again and reaches the panel only through a weak handle.
 */
#include "progression/wagon_limit_panel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/game_manager.h"
#include "data/game_config.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/progression_analytics.h"
#include "services/ads/rewarded_video.h"

using Kestrel::Ads::RewardedVideo;

namespace {

std::shared_ptr<PlayerProfile> Player() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetProfile<PlayerProfile>() : nullptr;
}

std::shared_ptr<GameConfig> Config() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetData<GameConfig>() : nullptr;
}

}  // namespace

// The shared cell holds the panel's address and dies with the panel, so a weak pointer to it tells
// a callback whether the panel is still there.
WagonLimitPanel::WagonLimitPanel() : self_(std::make_shared<WagonLimitPanel*>(this)) { SetInfo(); }

void WagonLimitPanel::SetInfo() {
  std::shared_ptr<PlayerProfile> player = Player();
  std::shared_ptr<GameConfig> config = Config();
  currentLimit_ = player ? player->maxWagonCount : 0;
  // As AddWagonLimit will add it: up to the ceiling, which a damaged limit may already be beyond.
  const std::int64_t after = std::int64_t{currentLimit_} + (config ? config->addWagonPerBuy : 0);
  // If the ceiling were 100, a limit of 95 with 10 to add would show 100, and a limit already at
  // 120 would stay 120. The sum is made in 64 bits so that it cannot overflow.
  const int ceiling = std::max(currentLimit_, PlayerProfile::MAX_WAGON_LIMIT);
  limitAfterOffer_ = static_cast<int>(std::min<std::int64_t>(after, ceiling));
}

bool WagonLimitPanel::OnWatchAdsClicked() {
  std::shared_ptr<GameConfig> config = Config();
  if (!Player() || !config) {
    engine::Log::Error("WagonLimitPanel : no PlayerProfile or GameConfig; the wagon limit offer is not played");
    return false;
  }
  // Captured by value below, so the reward adds the amount that was checked here.
  const int addWagon = config->addWagonPerBuy;
  if (addWagon <= 0) {
    engine::Log::Error("WagonLimitPanel : GameConfig.addWagonPerBuy is " + std::to_string(addWagon) +
                       "; the offer would add no wagon and is not played");
    return false;
  }
  if (Player()->maxWagonCount >= PlayerProfile::MAX_WAGON_LIMIT) {
    engine::Log::Error("WagonLimitPanel : the wagon limit is at its ceiling of " +
                       std::to_string(PlayerProfile::MAX_WAGON_LIMIT) + "; the offer is not played");
    return false;
  }
  std::weak_ptr<WagonLimitPanel*> self = self_;
  return RewardedVideo::Current().Show("WagonLimitPanel", [self, addWagon] {
    std::shared_ptr<PlayerProfile> player = Player();
    if (!player) {
      engine::Log::Error("WagonLimitPanel : the video was watched but there is no PlayerProfile; the limit stays");
      return;
    }
    player->AddWagonLimit(addWagon);
    // The lock keeps only the cell alive, not the panel. Closing comes last, and nothing after it
    // touches the panel, which may be destroyed by then.
    if (auto panel = self.lock()) {
      WagonLimitPanel& p = **panel;
      p.SetInfo();
      if (p.links.refreshWagonCounter) p.links.refreshWagonCounter();
      if (p.links.closePanel) p.links.closePanel();
    }
    progression_analytics::RewardCompleted("add_wagon_limit");
    // Read after AddWagonLimit, so the new limit is the one reported.
    progression_analytics::SetUserProperty("wagon_max", std::to_string(player->maxWagonCount));
    player->AddWatchAdsCount(1);
  });
}
