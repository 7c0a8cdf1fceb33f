#pragma once
// What start-up asks of the ad service: hold ad loading back until the remote values are applied,
// start the SDK and hear once that it is up, then take the ad settings of GameConfig.
//
// Contract: Initialize reports initialisation exactly once, on the main thread and never inside
// the Initialize call itself, so a caller may finish its own set-up after calling it.
//
// ImmediateAdsInitializer stands in until the ad task brings the ad manager: it reports
// initialisation on the next frame and keeps the settings it was given so they can be read.
#include <cstdint>
#include <functional>

class GameConfig;

namespace engine {
class Engine;
}

namespace app {

// The ad manager's switches and intervals that start-up sets from GameConfig.
struct AdSettings {
  bool checkLoadAds = false;
  bool showOpenAds = true;
  bool showMRec = true;
  bool showInter = true;
  bool showBannerAds = true;
  int interAdsIntervalTime = 30;
  int interAfterRewardTime = 30;
  int rewardReplaceInterCount = 5;
  bool showOpenAdsAfterRewardInter = false;

  // Loading on, the four switches, both interstitial intervals from interAdsInterval and the two
  // reward settings as they are.
  static AdSettings FromGameConfig(const GameConfig& config);
};

class IAdsInitializer {
 public:
  virtual ~IAdsInitializer() = default;
  virtual void SetCheckLoadAds(bool on) = 0;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ApplyAdSettings(const AdSettings& settings) = 0;
  virtual bool IsInitialized() const = 0;
};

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

}  // namespace app
