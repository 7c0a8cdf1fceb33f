/*
 * Places a rectangle at its resting height plus the banner's room: Follow drops any earlier
 * subscription, places the rectangle, then repeats the placement on each no-ads event until Stop.
 */
#include "ui/layout/banner_room.h"

#include "engine/ui/rect_transform.h"
#include "ui/ui_game_hooks.h"

namespace {
void PlaceAboveBanner(engine::RectTransform* rt, float restingY) {
  if (!rt) return;
  const float room = UIGameHooks::Current().ShowBannerAds() ? BannerRoom::HEIGHT : 0.f;
  // Counts from restingY, not the current height, so repeated calls do not add up: 20 gives 200
  // each time.
  rt->SetAnchoredPosition({rt->AnchoredPosition().x, restingY + room});
}
}  // namespace

void BannerRoom::Follow(engine::RectTransform& rect, float restingY) {
  Stop();
  rect_.Reset(&rect);
  restingY_ = restingY;
  Apply();
  // By handle: the listener stays harmless should its panel go without Stop.
  engine::Handle<engine::RectTransform> h(&rect);
  hooks_ = &UIGameHooks::Current();
  listener_ = hooks_->NoAdsChanged().AddListener([h, restingY](bool) { PlaceAboveBanner(h.Get(), restingY); });
}

void BannerRoom::Apply() { PlaceAboveBanner(rect_.Get(), restingY_); }

// A second call, or one before Follow, finds hooks_ null and does nothing.
void BannerRoom::Stop() {
  if (hooks_) hooks_->NoAdsChanged().RemoveListener(listener_);
  hooks_ = nullptr;
}
