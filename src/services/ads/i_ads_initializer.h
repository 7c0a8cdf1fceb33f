#pragma once
// What start-up asks of the ad layer: hold ad loading back until the remote values are applied,
// start the SDK and hear once that it is up, then take the ad settings of GameConfig.
//
// Contract:
// - Initialize reports initialisation exactly once, on the main thread and never inside the
//   Initialize call itself, so a caller may finish its own set-up after calling it. A second
//   Initialize reports nothing more.
// - IsInitialized is false until that report and true from then on.
// - SetCheckLoadAds and ApplyAdSettings may come at any time; ApplyAdSettings replaces every
//   setting, the loading switch too.
#include <functional>

#include "services/ads/ad_settings.h"

namespace Kestrel::Ads {

class IAdsInitializer {
 public:
  virtual ~IAdsInitializer() = default;
  virtual void SetCheckLoadAds(bool on) = 0;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ApplyAdSettings(const AdSettings& settings) = 0;
  virtual bool IsInitialized() const = 0;
};

}  // namespace Kestrel::Ads
