/*
 * Arranges children in equal cells, row by row, y counted down from the top. ColumnCount picks the
 * columns, BlockSize turns them into the size of the whole block, and SetLayout aligns that block
 * and places each child. preferredSize reports the same block plus padding.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace platform {

void GridLayoutGroup::Reflect(FieldVisitor& v) {
  LayoutGroup::Reflect(v);
  Field(v, "cellSize", cellSize);
  Field(v, "spacing", spacing);
  Field(v, "constraint", constraint);
  Field(v, "constraintCount", constraintCount);
}

int GridLayoutGroup::ColumnCount(int count) const {
  switch (constraint) {
    case Constraint::FixedColumnCount: return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up so the last column may be part full: 7 children in 3 rows give (7 + 2) / 3 = 3
      // columns.
      return std::max(1, (count + rows - 1) / rows);
    }
    case Constraint::Flexible: break;
  }
  const float width = InnerSize().x;
  // n cells have n - 1 gaps, so one spacing is added to the width before dividing: 768 wide with
  // cells of 240 and gaps of 24 gives 792 / 264 = 3. The small term keeps an exact fit from
  // rounding down to 2.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x) + 1e-4f)));
}

Vec2 GridLayoutGroup::BlockSize(int count, int& columns) const {
  // Capped at the child count so alignment uses the width really filled: two children in a
  // three-column grid make a two-column block.
  columns = std::min(ColumnCount(count), std::max(1, count));
  const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
  return {columns * cellSize.x + (columns - 1) * spacing.x,
          rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f};
}

Vec2 GridLayoutGroup::preferredSize() const {
  int columns = 1;
  const Vec2 block = BlockSize(static_cast<int>(LayoutChildren().size()), columns);
  return block + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::SetLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  int columns = 1;
  const Vec2 start = BlockStart(BlockSize(count, columns));
  for (int i = 0; i < count; ++i) {
    const Vec2 cell(i % columns, i / columns);
    Place(*children[i], start + cell * (cellSize + spacing), cellSize);
  }
}

}  // namespace platform
