/*
 * Places children in equal cells, row by row from the top left: ColumnCount picks the columns,
 * Arrange derives the rows, aligns the whole block and passes each cell to PlaceChild.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

int GridLayoutGroup::ColumnCount(int n, float innerWidth) const {
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return count;
    case GridConstraint::FixedRowCount:
      // Rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      return std::max(1, (n + count - 1) / count);
    case GridConstraint::Flexible:
      break;
  }
  const float step = cellSize.x + spacing.x;
  // A row has one gap fewer than cells, hence the added spacing: width 320, cells of 100 and
  // spacing 10 give 330 / 110 = 3. The small term keeps rounding error from losing a column.
  const int fit = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x) / step + 1e-4f)) : n;
  return std::clamp(fit, 1, std::max(1, n));
}

void GridLayoutGroup::Arrange(const Rect& own) {
  CollectChildren(scratch_);
  if (scratch_.empty()) return;
  const Rect inner = Inner(own);
  const int n = static_cast<int>(scratch_.size());
  const int cols = std::min(ColumnCount(n, inner.width), n);
  const int rows = (n + cols - 1) / cols;
  const float blockW = cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols - 1);
  const float blockH = cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows - 1);
  const Vector2 frac = AnchorFraction(childAlignment);
  const float left = static_cast<float>(padding.left) + (inner.width - blockW) * frac.x;
  // A fraction of 1 leaves no spare height above the block.
  const float top = static_cast<float>(padding.top) + (inner.height - blockH) * (1 - frac.y);
  for (int i = 0; i < n; ++i) {
    const int col = i % cols, row = i / cols;
    PlaceChild(*scratch_[static_cast<std::size_t>(i)],
               left + static_cast<float>(col) * (cellSize.x + spacing.x),
               top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace engine::ui
