// The game manager's part in ads: analytics of the ad events and the watched-ads count.
#include <string>
#include <string_view>

#include "app/app_services.h"
#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "services/ads/ad_events.h"

using Kestrel::Ads::AdsCloseEvent;
using Kestrel::Ads::AdsRevPaidEvent;
using Kestrel::Ads::AdsStartEvent;
using Kestrel::Ads::AdsType;
using Kestrel::Core::Runtime::EventManager;

namespace {

// The one place the ad events reach analytics.
void LogAdEvent(engine::Engine& eng, std::string_view name, const Kestrel::Tracking::ITracking::Params& params = {}) {
  // The service is looked up again for each event and the raw pointer is not kept past this call,
  // so no handler depends on tracking being there when the listeners were added.
  if (Kestrel::Tracking::ITracking* tracking = app::AppServices::Of(eng).tracking.get()) {
    tracking->LogEvent(name, params);
  } else {
    // Without a service the event is dropped, not queued.
    engine::Log::Warning("app", "GameManager : no tracking service; " + std::string(name) + " is not sent");
  }
}

}  // namespace

// The bus is given `this`, so RemoveAdListeners has to name the same three handlers before the
// object goes away; a handler added here needs its counterpart there.
void GameManager::AddAdListeners() {
  EventManager& bus = EventManager::Instance();
  bus.AddListener(this, &GameManager::OnAdsStart);
  bus.AddListener(this, &GameManager::OnAdsClose);
  bus.AddListener(this, &GameManager::OnAdsRevPaid);
}

void GameManager::RemoveAdListeners() {
  EventManager& bus = EventManager::Instance();
  bus.RemoveListener(this, &GameManager::OnAdsStart);
  bus.RemoveListener(this, &GameManager::OnAdsClose);
  bus.RemoveListener(this, &GameManager::OnAdsRevPaid);
}

// Banner and MRec starts send nothing here, though their impressions still pass through
// OnAdsRevPaid, which does not look at the ad type.
void GameManager::OnAdsStart(AdsStartEvent& e) {
  switch (e.adsType) {
    case AdsType::Interstitial: LogAdEvent(GetEngine(), "interstitial_watched"); break;
    case AdsType::Rewarded: LogAdEvent(GetEngine(), "reward_watched"); break;
    case AdsType::AppOpen: LogAdEvent(GetEngine(), "openapp_ads_watched"); break;
    case AdsType::Banner:
    case AdsType::MRec: break;
  }
}

// Counting happens on close while "reward_watched" is sent on start, so a rewarded video that
// starts but never reports its close is in analytics and not in the count.
void GameManager::OnAdsClose(AdsCloseEvent& e) {
  if (e.adsType != AdsType::Rewarded) return;
  // GetProfile gives null until a PlayerProfile is registered; a close heard before that is logged
  // and not counted later.
  if (auto player = GetProfile<PlayerProfile>()) {
    player->AddWatchAdsCount(1);
  } else {
    engine::Log::Error("app", "GameManager : a rewarded video closed but there is no PlayerProfile to count it in");
  }
}

void GameManager::OnAdsRevPaid(AdsRevPaidEvent& e) {
  LogAdEvent(GetEngine(), "ad_impression",
             {{"ad_format", e.adFormat},
              {"ad_platform", e.adPlatform},
              {"ad_source", e.adSource},
              {"ad_unit_name", e.adUnitId},
              {"value", e.value},
              {"currency", e.currency}});
  // Attribution hears the revenue of every shown ad as well.
  if (Kestrel::Tracking::ITracking* tracking = app::AppServices::Of(GetEngine()).tracking.get()) {
    // The placement goes to attribution only, while format and platform go to analytics only. With
    // no service this step is skipped silently, as LogAdEvent has already warned for the same
    // impression.
    tracking->TrackAdRevenue({.source = "applovin_max_sdk",
                              .revenue = e.value,
                              .currency = e.currency,
                              .network = e.adSource,
                              .unit = e.adUnitId,
                              .placement = e.adPlacement});
  }
}
