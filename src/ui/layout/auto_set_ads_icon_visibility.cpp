/*
 * Removes its badge object once no-ads is owned, checked in Start and then through the no-ads
 * event. The listener lives only while the component is enabled, and removed_ makes the removal
 * happen once.
 */
#include "ui/layout/auto_set_ads_icon_visibility.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utils.h"
#include "ui/ui_game_hooks.h"

void AutoSetAdsIconVisibility::SetRepositionTargets(const std::vector<engine::RectTransform*>& targets) {
  repositionTargets_.assign(targets.begin(), targets.end());
}

void AutoSetAdsIconVisibility::Start() {
  started_ = true;
  if (UIGameHooks::Current().IsNoAds()) {
    RemoveBadge();
    return;
  }
  Listen();
}

void AutoSetAdsIconVisibility::OnEnable() {
  // The first enable precedes Start, which decides whether listening is needed at all; later
  // enables subscribe again here.
  if (started_) Listen();
}

void AutoSetAdsIconVisibility::OnDisable() {
  if (listener_) UIGameHooks::Current().NoAdsChanged().RemoveListener(listener_);
  listener_ = 0;
}

void AutoSetAdsIconVisibility::Listen() {
  if (listener_ || removed_) return;
  engine::Handle<AutoSetAdsIconVisibility> self(this);
  listener_ = UIGameHooks::Current().NoAdsChanged().AddListener([self](bool isNoAds) {
    if (auto* s = self.Get(); s && isNoAds) s->RemoveBadge();
  });
}

void AutoSetAdsIconVisibility::RemoveBadge() {
  if (removed_) return;
  removed_ = true;
  for (const auto& h : repositionTargets_) {
    if (engine::RectTransform* rt = h.Get()) {
      // With the badge on the left, offsets of left 90 and right 20 become 20 and 20.
      engine::RectTransformUtils::SetLeft(*rt, engine::RectTransformUtils::GetRight(*rt));
    }
  }
  GetGameObject().SetActive(false);
  engine::Destroy(&GetGameObject());
}
