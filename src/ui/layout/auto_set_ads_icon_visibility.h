#pragma once
// On an ad badge (the video icon on a button): once the player owns no-ads - already when it
// starts, or later on a no-ads change with the flag set - the badge hides and removes itself, and
// each rectangle in repositionTargets takes the badge's room (its left offset becomes its right
// offset).
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class RectTransform;
}

class AutoSetAdsIconVisibility : public engine::Component {
 public:
  void SetRepositionTargets(const std::vector<engine::RectTransform*>& targets);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();
  void RemoveBadge();

  std::vector<engine::Handle<engine::RectTransform>> repositionTargets_;
  engine::UIEvent<bool>::ListenerId listener_ = 0;
  bool started_ = false;
  bool removed_ = false;
};
