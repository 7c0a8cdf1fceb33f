/*
 * Sets its rectangle's bottom offset in Start and on each no-ads event while enabled. The event's
 * flag is ignored: it only prompts a fresh read of ShowBannerAds().
 */
#include "ui/layout/auto_offset_ui_for_banner_ads.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utils.h"
#include "ui/ui_game_hooks.h"

void AutoOffsetUIForBannerAds::Refresh() {
  engine::RectTransformUtils::SetBottom(engine::RectTransformOf(GetGameObject()),
                                        UIGameHooks::Current().ShowBannerAds() ? BANNER_ADS_OFFSET : 0.f);
}

void AutoOffsetUIForBannerAds::Start() { Refresh(); }

void AutoOffsetUIForBannerAds::OnEnable() {
  // The callback holds a handle, so it does nothing once this component is destroyed.
  engine::Handle<AutoOffsetUIForBannerAds> self(this);
  listener_ = UIGameHooks::Current().NoAdsChanged().AddListener([self](bool) {
    if (auto* s = self.Get()) s->Refresh();
  });
}

void AutoOffsetUIForBannerAds::OnDisable() {
  UIGameHooks::Current().NoAdsChanged().RemoveListener(listener_);
  listener_ = 0;
}
