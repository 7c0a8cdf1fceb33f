/*
 * Measures and places the children of rows and columns, and runs the layout pass over a whole
 * tree. CalculateLayout reports upwards what a group needs, while SetLayoutAlong divides the
 * group's actual rectangle among its children; both get each child's wishes from ChildSizes.
 * RebuildLayout finishes the horizontal axis for the whole tree before it starts the vertical one,
 * and on each axis a parent is sized before its children are visited. Setting changes only mark
 * the layout dirty, and each vertical pass records the children so that ChildrenChanged can
 * compare against them later.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// --- base -------------------------------------------------------------------------------------

RectTransform& LayoutGroup::GroupRect() const { return RectTransformOf(GetGameObject()); }

void LayoutGroup::Changed() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

void LayoutGroup::SetPadding(const RectOffset& padding) {
  padding_ = padding;
  Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  childAlignment_ = a;
  Changed();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : GetTransform().Children()) {
    auto* rt = child->GetGameObject().GetComponent<RectTransform>();
    // A child being destroyed may still be listed under its parent, so it is filtered out here and
    // takes no slot or spacing.
    if (rt && !child->GetGameObject().IsDestroying() && TakesPartInLayout(*rt)) out.push_back(rt);
  }
  return out;
}

bool LayoutGroup::ChildrenChanged() const {
  const auto now = LayoutChildren();
  if (now.size() != children_.size()) return true;
  for (std::size_t i = 0; i < now.size(); ++i) {
    // Compares ids position by position, so swapping two siblings counts as a change even though
    // the count is equal.
    if (!(now[i]->GetGameObject().Id() == children_[i])) return true;
  }
  return false;
}

// Stores ids rather than pointers, so the list can outlive the children it names.
void LayoutGroup::RememberChildren() {
  children_.clear();
  for (RectTransform* rt : LayoutChildren()) children_.push_back(rt->GetGameObject().Id());
}

void LayoutGroup::PlaceChild(RectTransform& child, Axis axis, float pos, float size) {
  // Vertical positions are measured down from the top edge although y points up; the RectTransform
  // turns the inset into a negative offset from its top anchor.
  child.SetInsetAndSizeFromParentEdge(axis == Axis::Horizontal ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                      pos, size);
}

float LayoutGroup::AlignmentFraction(Axis axis) const {
  return axis == Axis::Horizontal ? AnchorFractionX(childAlignment_) : AnchorFractionFromTop(childAlignment_);
}

void LayoutGroup::OnEnable() {
  UISystem::Of(GetEngine()).AddLayoutGroup(*this);
  Changed();
}

void LayoutGroup::OnDisable() {
  UISystem::Of(GetEngine()).RemoveLayoutGroup(*this);
  Changed();
}

// --- rows and columns -------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
  // An infinite or NaN spacing keeps the previous value.
  spacing_ = std::isfinite(spacing) ? spacing : spacing_;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool on) {
  controlWidth_ = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool on) {
  controlHeight_ = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool on) {
  expandWidth_ = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool on) {
  expandHeight_ = on;
  Changed();
}

// Gives a child's wishes as this group sees them. On an axis the group does not control, the
// current size serves as both minimum and preferred, so the child can neither shrink nor grow.
LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, Axis axis) const {
  LayoutSizes s;
  if (Controls(axis)) {
    s = GetLayoutSizes(child, axis);
  } else {
    // Axis values double as vector indices: 0 is x, 1 is y.
    const float size = child.Size()[static_cast<int>(axis)];
    s = {size, size, 0};
  }
  if (Expands(axis)) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

// Along the group's direction the children add up; across it the largest one decides. In a row,
// preferred widths 30 and 50 with spacing 10 and padding 4 on each side ask for 30 + 50 + 10 + 8 =
// 98, while the height follows the tallest child plus padding.
LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateLayout(Axis axis) const {
  const auto children = LayoutChildren();
  const float pad = axis == Axis::Horizontal ? Padding().Horizontal() : Padding().Vertical();
  // True for a row on the horizontal axis and for a column on the vertical one.
  const bool along = (axis == Axis::Vertical) == vertical_;
  LayoutSizes out{pad, pad, 0};
  if (children.empty()) return out;
  LayoutSizes inner;
  for (RectTransform* c : children) {
    const LayoutSizes s = ChildSizes(*c, axis);
    if (along) {
      inner.min += s.min;
      inner.preferred += s.preferred;
      inner.flexible += s.flexible;
    } else {
      inner.min = std::max(inner.min, s.min);
      inner.preferred = std::max(inner.preferred, s.preferred);
      inner.flexible = std::max(inner.flexible, s.flexible);
    }
  }
  if (along) {
    const float gaps = spacing_ * static_cast<float>(children.size() - 1);
    inner.min += gaps;
    inner.preferred += gaps;
  }
  out.min += inner.min;
  out.preferred += inner.preferred;
  out.flexible = inner.flexible;
  return out;
}

// Reads the group's current size on this axis, so that size must be settled before the call;
// RebuildAxis sees to this by running the fitter and the parents first.
void HorizontalOrVerticalLayoutGroup::SetLayoutAlong(Axis axis) {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const int a = static_cast<int>(axis);
  const float start = axis == Axis::Horizontal ? Padding().left : Padding().top;
  const float pad = axis == Axis::Horizontal ? Padding().Horizontal() : Padding().Vertical();
  const float inner = GroupRect().Size()[a] - pad;
  const float align = AlignmentFraction(axis);
  const bool along = (axis == Axis::Vertical) == vertical_;

  if (!along) {
    for (RectTransform* c : children) {
      const LayoutSizes s = ChildSizes(*c, axis);
      float size = c->Size()[a];
      // With 100 inside, minimum 20 and preferred 60, a child without flexible size gets 60 and a
      // flexible one gets 100. With only 10 inside, both get their minimum of 20. Raising the
      // upper bound to the minimum keeps the clamp bounds in order.
      if (Controls(axis)) size = std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred);
      // An oversized child makes the remainder negative, so with centre alignment it sticks out
      // equally on both sides.
      PlaceChild(*c, axis, start + (inner - size) * align, size);
    }
    return;
  }

  std::vector<LayoutSizes> sizes;
  LayoutSizes total;
  for (RectTransform* c : children) {
    sizes.push_back(ChildSizes(*c, axis));
    total.min += sizes.back().min;
    total.preferred += sizes.back().preferred;
    total.flexible += sizes.back().flexible;
  }
  const float available = inner - spacing_ * static_cast<float>(children.size() - 1);
  std::vector<float> lengths(children.size());
  if (available < total.preferred) {
    // Too short: every child gives up the same fraction of what it has above its minimum.
    const float range = total.preferred - total.min;
    // Minimums 20 and 40, preferred 60 and 80, and 100 available give t = (100 - 60) / 80 = 0.5,
    // hence lengths 40 and 60. Below the total minimum t stays 0, and the children run past the
    // end. A range of 0 would divide by zero.
    const float t = range > 0 ? std::clamp((available - total.min) / range, 0.f, 1.f) : 0.f;
    for (std::size_t i = 0; i < sizes.size(); ++i) lengths[i] = sizes[i].min + (sizes[i].preferred - sizes[i].min) * t;
  } else {
    const float extra = available - total.preferred;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      // Extra room of 40 with flexible 1 and 3 is split 10 and 30. If nothing is flexible, the
      // room stays free for the alignment below.
      lengths[i] = sizes[i].preferred + (total.flexible > 0 ? extra * sizes[i].flexible / total.flexible : 0.f);
    }
  }
  // Without size control the computed lengths are dropped, shares of extra room included, and each
  // child keeps its current size.
  if (!Controls(axis)) {
    for (std::size_t i = 0; i < children.size(); ++i) lengths[i] = children[i]->Size()[a];
  }
  float used = spacing_ * static_cast<float>(children.size() - 1);
  for (float l : lengths) used += l;
  // With 200 inside, 120 used and centre alignment, the first child starts 40 after the padding.
  // When the children overflow, the offset is held at 0 so the first one stays at the leading
  // edge.
  float pos = start + std::max(0.f, inner - used) * align;
  for (std::size_t i = 0; i < children.size(); ++i) {
    PlaceChild(*children[i], axis, pos, lengths[i]);
    pos += lengths[i] + spacing_;
  }
}

// --- the pass ---------------------------------------------------------------------------------

namespace {
// The fitter may resize this object, so it runs before the group divides that size, and the
// children follow once their own sizes are set. An inactive object ends the descent for its whole
// subtree.
void RebuildAxis(RectTransform& rt, Axis axis) {
  GameObject& go = rt.GetGameObject();
  if (!go.ActiveInHierarchy()) return;
  if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->Fit(axis);
  if (auto* group = go.GetComponent<LayoutGroup>(); group && group->Enabled()) {
    group->SetLayoutAlong(axis);
    // Vertical is the last axis of a pass, so recording here is enough.
    if (axis == Axis::Vertical) group->RememberChildren();
  }
  for (Transform* child : go.GetTransform().Children()) {
    if (auto* c = child->GetGameObject().GetComponent<RectTransform>()) RebuildAxis(*c, axis);
  }
}
}  // namespace

// Two full passes are needed so that whatever the vertical pass measures already sees final widths
// throughout the tree.
void RebuildLayout(RectTransform& root) {
  RebuildAxis(root, Axis::Horizontal);
  RebuildAxis(root, Axis::Vertical);
  // Also reaches objects that no group or fitter touched but whose parent's rectangle may have
  // changed.
  root.SyncSubtree();
}

}  // namespace engine
