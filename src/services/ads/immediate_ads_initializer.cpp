/*
 * Reports a simulated start-up one frame late. Initialize registers an Update hook that waits for
 * a later frame, removes itself, raises the initialised flag and runs the callback.
 */
#include "services/ads/immediate_ads_initializer.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Ads {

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
    // The hook may still fire in the calling frame: called in frame 7, it reports at 8 or later.
    if (engine_->GetTime().FrameCount() <= calledOn) return;
    engine_->RemoveFrameHook(hook_);
    hook_ = 0;
    initialized_ = true;
    if (cb) cb();
  });
}

}  // namespace Kestrel::Ads
