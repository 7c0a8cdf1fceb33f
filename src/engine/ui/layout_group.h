#pragma once
// Layout groups place the children of their object (active ones that do not ignore layout, in
// sibling order) inside the rectangle less the padding. They drive the children's anchors (top
// left), positions and, where they control the size, sizes; a child's own settings on those are
// overwritten at the next layout.
//
// Horizontal and vertical groups put the children in a row or a column with a spacing. Along the
// row, with "control child size" each child gets its preferred size, shrunk towards its minimum
// when the row is too short, and the room left is shared by flexible size (a child with force
// expand counts as flexible 1); without it a child keeps its size. Across the row a controlled
// child fills the row when flexible, else takes its preferred size (within the row). What is left
// over is placed by the child alignment.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(const RectOffset& padding);
  TextAnchor ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);

  // What the group needs along an axis to hold its children.
  virtual LayoutSizes CalculateLayout(Axis axis) const = 0;
  // Places the children along one axis (the horizontal axis is laid out first).
  virtual void SetLayoutAlong(Axis axis) = 0;

  std::vector<RectTransform*> LayoutChildren() const;
  // True when the set or order of children changed since the last layout.
  bool ChildrenChanged() const;
  void RememberChildren();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  RectTransform& GroupRect() const;
  void Changed();
  // Puts a child `pos` from the left (or top) edge of this rectangle, `size` long on that axis.
  static void PlaceChild(RectTransform& child, Axis axis, float pos, float size);
  float AlignmentFraction(Axis axis) const;

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<ObjectId> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  bool ChildControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool on);
  bool ChildControlHeight() const { return controlHeight_; }
  void SetChildControlHeight(bool on);
  bool ChildForceExpandWidth() const { return expandWidth_; }
  void SetChildForceExpandWidth(bool on);
  bool ChildForceExpandHeight() const { return expandHeight_; }
  void SetChildForceExpandHeight(bool on);

  LayoutSizes CalculateLayout(Axis axis) const override;
  void SetLayoutAlong(Axis axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  LayoutSizes ChildSizes(const RectTransform& child, Axis axis) const;
  bool Controls(Axis axis) const { return axis == Axis::Horizontal ? controlWidth_ : controlHeight_; }
  bool Expands(Axis axis) const { return axis == Axis::Horizontal ? expandWidth_ : expandHeight_; }

  bool vertical_;
  float spacing_ = 0;
  bool controlWidth_ = true;
  bool controlHeight_ = true;
  bool expandWidth_ = true;
  bool expandHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Lays out the tree under `root` (content size fitters and layout groups, horizontal axis first,
// then vertical, parents before children) and writes every object's Transform position.
void RebuildLayout(RectTransform& root);

}  // namespace engine
