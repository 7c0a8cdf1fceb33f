/*
 * Merges what an object's components ask for into one minimum, preferred and flexible size per
 * axis, and decides whether a layout group places the object. The setters only store a value and
 * mark the layout dirty in the UISystem. GetLayoutSizes reads group, text and image first and the
 * LayoutElement last, so the element's values replace theirs. An enabled group measures its own
 * children, which can lead back into GetLayoutSizes and so down through nested groups.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

void LayoutElement::Set(float& field, float v) {
  // NaN never equals itself, so it would pass the equality test below on every call and then
  // spread through the size sums.
  if (std::isnan(v)) {
    Log::Warning("ui", "Layout element size is not a number; keeping the previous one");
    return;
  }
  if (field == v) return;
  field = v;
  UISystem::Of(GetEngine()).MarkLayoutDirty();
}

void LayoutElement::SetIgnoreLayout(bool on) {
  ignoreLayout_ = on;
  UISystem::Of(GetEngine()).MarkLayoutDirty();
}
void LayoutElement::SetMinWidth(float v) { Set(minWidth_, v); }
void LayoutElement::SetMinHeight(float v) { Set(minHeight_, v); }
void LayoutElement::SetPreferredWidth(float v) { Set(preferredWidth_, v); }
void LayoutElement::SetPreferredHeight(float v) { Set(preferredHeight_, v); }
void LayoutElement::SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
void LayoutElement::SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }

void LayoutElement::OnEnable() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }
void LayoutElement::OnDisable() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

LayoutSizes GetLayoutSizes(const RectTransform& rt, Axis axis) {
  const GameObject& go = rt.GetGameObject();
  const bool horizontal = axis == Axis::Horizontal;
  LayoutSizes s;
  if (auto* group = go.GetComponent<LayoutGroup>(); group && group->Enabled()) s = group->CalculateLayout(axis);
  if (auto* text = go.GetComponent<Text>(); text && text->Enabled()) {
    // The larger wish wins: a group that prefers 80 beside a text that prefers 50 stays at 80.
    s.preferred = std::max(s.preferred, horizontal ? text->PreferredWidth() : text->PreferredHeight());
  }
  if (auto* image = go.GetComponent<Image>(); image && image->Enabled()) {
    const Sprite& sprite = image->ActiveSprite();
    if (sprite.IsSet()) s.preferred = std::max(s.preferred, horizontal ? sprite.size.x : sprite.size.y);
  }
  if (auto* e = go.GetComponent<LayoutElement>(); e && e->Enabled() && !e->IgnoreLayout()) {
    const float min = horizontal ? e->MinWidth() : e->MinHeight();
    const float pref = horizontal ? e->PreferredWidth() : e->PreferredHeight();
    const float flex = horizontal ? e->FlexibleWidth() : e->FlexibleHeight();
    // Replaces rather than raises: a text that prefers 80 under an element that prefers 50 ends at
    // 50. The default of -1 changes nothing, while 0 is a real request.
    if (min >= 0) s.min = min;
    if (pref >= 0) s.preferred = pref;
    if (flex >= 0) s.flexible = flex;
  }
  // Keeps the pair ordered, since SetLayoutAlong uses them as std::clamp bounds. Minimum 60 with
  // preferred 50 gives 60 for both.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

bool TakesPartInLayout(const RectTransform& rt) {
  const GameObject& go = rt.GetGameObject();
  if (!go.ActiveInHierarchy()) return false;
  auto* e = go.GetComponent<LayoutElement>();
  // The ignore flag counts only while its element is enabled; disabling the element puts the
  // object back into the layout.
  return !(e && e->Enabled() && e->IgnoreLayout());
}

}  // namespace engine
