#pragma once
// What the ad manager raises on the event bus. One object of each kind lives in the manager and is
// re-filled before every raise: listeners read it during the call only.
#include <string>

#include "core/events/game_event.h"
#include "services/ads/ads_types.h"

namespace Kestrel::Ads {

// A full-screen ad (interstitial, rewarded, app-open) starts.
class AdsStartEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  AdsType adsType = AdsType::Interstitial;
};

// It has closed (or failed to display).
class AdsCloseEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  AdsType adsType = AdsType::Interstitial;
};

// The network reported revenue for one impression of any kind.
class AdsRevPaidEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  std::string adUnitId;
  std::string adPlatform;
  std::string adPlacement;
  std::string adFormat;
  std::string adSource;
  std::string currency;
  double value = 0;
};

}  // namespace Kestrel::Ads
