/*
 * Computes a grid's size and places its children, one axis at a time. Both steps derive the column
 * count from the constraint and the number of layout children. In Flexible mode that count, and so
 * the height, depends on the group's current width, so the width has to be settled before the
 * vertical axis is handled.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::SetCellSize(glm::vec2 size) {
  // Written as a negated test so that NaN is refused too.
  if (!(size.x >= 0 && size.y >= 0)) {
    Log::Warning("ui", "Grid cell size must not be negative; keeping the previous one");
    return;
  }
  cellSize_ = size;
  Changed();
}

void GridLayoutGroup::SetSpacing(glm::vec2 spacing) {
  spacing_ = spacing;
  Changed();
}

void GridLayoutGroup::SetConstraint(GridConstraint c) {
  constraint_ = c;
  Changed();
}

bool GridLayoutGroup::SetConstraintCount(int count) {
  if (count < 1) {
    Log::Warning("ui", "Grid constraint count must be at least 1; got " + std::to_string(count));
    return false;
  }
  constraintCount_ = count;
  Changed();
  return true;
}

int GridLayoutGroup::ColumnCount(int n) const {
  switch (constraint_) {
    case GridConstraint::FixedColumnCount:
      return constraintCount_;
    case GridConstraint::FixedRowCount:
      return std::max(1, CeilDiv(n, constraintCount_));
    case GridConstraint::Flexible:
      break;
  }
  const float width = GroupRect().Size().x - Padding().Horizontal();
  const float stride = cellSize_.x + spacing_.x;
  // N cells need only N - 1 gaps, so one spacing is added to the width: 320 wide with cells of 100
  // and gaps of 10 gives 330 / 110 = 3 columns. The small term keeps rounding from losing a column
  // that fits exactly. A stride of zero or less puts all children in one row.
  const int fit = stride > 0 ? static_cast<int>(std::floor((width + spacing_.x + 1e-3f) / stride)) : n;
  return std::max(1, fit);
}

int GridLayoutGroup::RowCount(int n) const {
  if (constraint_ == GridConstraint::FixedRowCount) return constraintCount_;
  return CeilDiv(n, ColumnCount(n));
}

LayoutSizes GridLayoutGroup::CalculateLayout(Axis axis) const {
  const int n = static_cast<int>(LayoutChildren().size());
  if (axis == Axis::Horizontal) {
    int cols = 1;
    if (constraint_ == GridConstraint::Flexible) {
      // The preferred width must not depend on the current width, so a roughly square grid is
      // assumed: 10 children ask for 4 columns.
      cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    } else {
      cols = ColumnCount(n);
    }
    const float pref = Padding().Horizontal() + cols * cellSize_.x + std::max(0, cols - 1) * spacing_.x;
    const float min = Padding().Horizontal() + cellSize_.x;
    // Negative spacing can make the preferred width smaller than one cell, so the minimum is
    // capped to it.
    return {std::min(min, pref), pref, 0};
  }
  const int rows = RowCount(n);
  const float size = Padding().Vertical() + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y;
  return {size, size, 0};
}

void GridLayoutGroup::SetLayoutAlong(Axis axis) {
  const auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int cols = ColumnCount(n);
  const int a = static_cast<int>(axis);
  const bool horizontal = axis == Axis::Horizontal;
  // Only columns in use count, so a single short row is aligned by its real width.
  const int count = horizontal ? std::min(cols, n) : CeilDiv(n, cols);
  const float cell = cellSize_[a];
  const float gap = spacing_[a];
  const float used = count * cell + std::max(0, count - 1) * gap;
  const float start = horizontal ? Padding().left : Padding().top;
  const float inner = GroupRect().Size()[a] - (horizontal ? Padding().Horizontal() : Padding().Vertical());
  // With 400 inside the padding, 320 used and a fraction of 0.5, the block starts 40 after the
  // padding.
  const float origin = start + (inner - used) * AlignmentFraction(axis);
  for (int i = 0; i < n; ++i) {
    // With 3 columns, child 5 lands in column 2 of row 1, both counted from 0.
    const int index = horizontal ? i % cols : i / cols;
    PlaceChild(*children[static_cast<std::size_t>(i)], axis, origin + index * (cell + gap), cell);
  }
}

}  // namespace engine
