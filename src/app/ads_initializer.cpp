/*
 * Copies the ad settings out of GameConfig and reports initialisation from a one-shot Update hook,
 * which the destructor removes if it is still pending.
 */
#include "app/ads_initializer.h"

#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace app {

AdSettings AdSettings::FromGameConfig(const GameConfig& config) {
  AdSettings s;
  s.checkLoadAds = true;
  s.showOpenAds = config.showOpenAds;
  s.showMRec = config.showMRec;
  s.showInter = config.showInter;
  s.showBannerAds = config.showBannerAds;
  s.interAdsIntervalTime = config.interAdsInterval;
  // The interval after a reward has no setting of its own and follows interAdsInterval.
  s.interAfterRewardTime = config.interAdsInterval;
  s.rewardReplaceInterCount = config.rewardReplaceInterCount;
  s.showOpenAdsAfterRewardInter = config.showOpenAdsAfterRewardInter;
  return s;
}

ImmediateAdsInitializer::~ImmediateAdsInitializer() {
  if (hook_ && engine_) engine_->RemoveFrameHook(hook_);
}

void ImmediateAdsInitializer::Initialize(std::function<void()> onInitialized) {
  if (initializeCalled_) {
    engine::Log::Warning("ads", "Ads: already initialised, ignoring the second call");
    return;
  }
  initializeCalled_ = true;
  engine_ = &engine::Engine::Current();
  const std::int64_t calledOn = engine_->GetTime().FrameCount();
  hook_ = engine_->AddFrameHook(engine::FramePhase::Update, [this, calledOn, cb = std::move(onInitialized)] {
    // The hook may still run in the frame that added it: called on frame 7, it reports on frame 8
    // at the earliest.
    if (engine_->GetTime().FrameCount() <= calledOn) return;
    engine_->RemoveFrameHook(hook_);
    // Zero tells the destructor that no hook is left to remove.
    hook_ = 0;
    initialized_ = true;
    if (cb) cb();
  });
}

}  // namespace app
