#pragma once
// Places children in cells of a fixed size, in reading order from the upper left: left to right,
// then the next row down. The column count is fixed, follows from a fixed row count, or is as many
// as fit the width (Flexible). Every child is sized to the cell; the block of cells is placed by
// the child alignment.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/ui/layout_group.h"

namespace engine {

enum class GridConstraint : std::uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 CellSize() const { return cellSize_; }
  void SetCellSize(glm::vec2 size);  // not negative
  glm::vec2 Spacing() const { return spacing_; }
  void SetSpacing(glm::vec2 spacing);
  GridConstraint Constraint() const { return constraint_; }
  void SetConstraint(GridConstraint c);
  int ConstraintCount() const { return constraintCount_; }
  // At least 1; anything else is refused with a warning.
  bool SetConstraintCount(int count);

  // Columns used for `childCount` children at the current width.
  int ColumnCount(int childCount) const;
  int RowCount(int childCount) const;

  LayoutSizes CalculateLayout(Axis axis) const override;
  void SetLayoutAlong(Axis axis) override;

 private:
  glm::vec2 cellSize_{100.f, 100.f};
  glm::vec2 spacing_{0.f};
  GridConstraint constraint_ = GridConstraint::FixedColumnCount;
  int constraintCount_ = 2;
};

}  // namespace engine
