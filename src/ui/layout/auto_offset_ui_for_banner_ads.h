#pragma once
// Keeps room for the banner ad under its rectangle: the bottom offset is BANNER_ADS_OFFSET while
// the remote banner switch is on, else 0; set when it starts and again on every no-ads change.
// It follows the remote switch only: buying no-ads does not give the room back.
#include "engine/component.h"
#include "engine/ui/ui_event.h"

class AutoOffsetUIForBannerAds : public engine::Component {
 public:
  static constexpr float BANNER_ADS_OFFSET = 180.f;

  void Refresh();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::UIEvent<bool>::ListenerId listener_ = 0;
};
