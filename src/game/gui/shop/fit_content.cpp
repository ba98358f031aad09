/*
 * Sizes a scroll list's content from its layout group: padding, plus the rows' heights, plus the
 * spacing between them. Without a RectTransform or either kind of layout group the size is left
 * alone.
 */
#include "game/gui/shop/fit_content.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

void FitContentHeight(engine::Transform& content, int count, float itemHeight) {
  engine::SceneObject& o = content.sceneObject();
  engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(o);
  if (!rect) return;
  float height = 0;
  if (const auto* grid = o.GetComponent<engine::ui::GridLayoutGroup>()) {
    // At least one column, since the count divides below.
    const int columns = grid->constraint == engine::ui::GridConstraint::FixedColumnCount
                            ? std::max(1, grid->constraintCount)
                            : 1;
    // Rounds up so a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    height = static_cast<float>(grid->padding.top + grid->padding.bottom) + rows * grid->cellSize.y +
             static_cast<float>(std::max(0, rows - 1)) * grid->spacing.y;
  } else if (const auto* column = o.GetComponent<engine::ui::VerticalLayoutGroup>()) {
    height = static_cast<float>(column->padding.top + column->padding.bottom) + count * itemHeight +
             static_cast<float>(std::max(0, count - 1)) * column->spacing;
  } else {
    return;
  }
  engine::Vector2 size = rect->sizeDelta;
  // Written only on a change, so an equal height never reaches SetSizeDelta.
  if (size.y != height) {
    size.y = height;
    rect->SetSizeDelta(size);
  }
}
