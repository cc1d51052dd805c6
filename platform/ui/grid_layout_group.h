// GridLayoutGroup: children in cells of one size, row by row from the top left.
//
// Models: cellSize and spacing (reference pixels); the number of columns is
// as many as fit (Flexible), a fixed column count, or follows from a fixed
// row count. The block of cells is placed by childAlignment.
// Use: grid.cellSize = {240, 240}; grid.spacing = {24, 24};
//      grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount; grid.constraintCount = 3;
// Does not: start from other corners, or fill column by column.
#pragma once

#include "platform/ui/layout_group.h"

namespace platform {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f};
  Vec2 spacing{0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  Vec2 preferredSize() const override;
  /// Columns used for `count` children in the current rect.
  int ColumnCount(int count) const;

  /// Stored fields: LayoutGroup's, "cellSize", "spacing", "constraint"
  /// ("Flexible", "FixedColumnCount", "FixedRowCount"), "constraintCount".
  void Reflect(FieldVisitor& v) override;

 private:
  /// Size of the block of cells for `count` children; `columns` receives
  /// the columns used.
  Vec2 BlockSize(int count, int& columns) const;
};

KNIFELINE_ENUM_NAMES(GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount")

}  // namespace platform
