#pragma once
// Stands in until the real ad layer lands: reports initialisation on the next frame and keeps the
// settings it was given so they can be read.
#include <cstdint>

#include "services/ads/i_ads_initializer.h"

namespace engine {
class Engine;
}

namespace Kestrel::Ads {

class ImmediateAdsInitializer final : public IAdsInitializer {
 public:
  ImmediateAdsInitializer() = default;
  ~ImmediateAdsInitializer() override;
  ImmediateAdsInitializer(const ImmediateAdsInitializer&) = delete;
  ImmediateAdsInitializer& operator=(const ImmediateAdsInitializer&) = delete;

  void SetCheckLoadAds(bool on) override { settings_.checkLoadAds = on; }
  // A second call is ignored (the SDK starts once).
  void Initialize(std::function<void()> onInitialized) override;
  void ApplyAdSettings(const AdSettings& settings) override { settings_ = settings; }
  bool IsInitialized() const override { return initialized_; }

  const AdSettings& Settings() const { return settings_; }

 private:
  AdSettings settings_;
  bool initializeCalled_ = false;
  bool initialized_ = false;
  engine::Engine* engine_ = nullptr;
  std::uint64_t hook_ = 0;
};

}  // namespace Kestrel::Ads
