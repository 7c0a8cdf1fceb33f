#pragma once
// Sizes an object asks of the layout group it is in. Along each axis: the minimum it needs, the
// size it prefers, and its share of the room left over (flexible). Texts prefer their text's
// extent, images their sprite's native size, layout groups what their children need; a
// LayoutElement overrides any of these (values below 0 leave them alone) or takes its object out
// of the layout (ignoreLayout).
#include "engine/component.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

class LayoutElement : public Component {
 public:
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on);
  float MinWidth() const { return minWidth_; }
  void SetMinWidth(float v);
  float MinHeight() const { return minHeight_; }
  void SetMinHeight(float v);
  float PreferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float v);
  float PreferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float v);
  float FlexibleWidth() const { return flexibleWidth_; }
  void SetFlexibleWidth(float v);
  float FlexibleHeight() const { return flexibleHeight_; }
  void SetFlexibleHeight(float v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(float& field, float v);
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

// What an object asks along an axis, from its components.
LayoutSizes GetLayoutSizes(const RectTransform& rt, Axis axis);
// Whether a layout group places this object (active, not ignoring layout).
bool TakesPartInLayout(const RectTransform& rt);

}  // namespace engine
