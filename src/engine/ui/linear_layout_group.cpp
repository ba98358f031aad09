/*
 * Lays the active children out along one axis in two passes: the first sums their sizes and gaps
 * to align the block, the second places each child and advances by its size plus spacing. Across
 * the axis each child is aligned on its own.
 */
#include "engine/ui/linear_layout_group.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void LinearLayoutGroup::Arrange(const Rect& own) {
  CollectChildren(scratch_);
  if (scratch_.empty()) return;
  const Rect inner = Inner(own);
  const Vector2 frac = AnchorFraction(childAlignment);
  // The empty case has returned above, so the unsigned size() - 1 cannot wrap.
  float total = spacing * static_cast<float>(scratch_.size() - 1);
  for (RectTransform* c : scratch_) {
    const Vector2 s = ChildSize(*c, own);
    total += vertical_ ? s.y : s.x;
  }
  // Offsets from the top-left of `own`, y down.
  const float innerLeft = static_cast<float>(padding.left);
  const float innerTop = static_cast<float>(padding.top);
  // Inner width 300, total 200 and fraction 0.5 start the row 50 past the left padding; an
  // oversized block gives a negative shift.
  float along = vertical_ ? innerTop + (inner.height - total) * (1 - frac.y)
                          : innerLeft + (inner.width - total) * frac.x;
  for (RectTransform* c : scratch_) {
    const Vector2 s = ChildSize(*c, own);
    if (vertical_) {
      PlaceChild(*c, innerLeft + (inner.width - s.x) * frac.x, along, s);
      along += s.y + spacing;
    } else {
      PlaceChild(*c, along, innerTop + (inner.height - s.y) * (1 - frac.y), s);
      along += s.x + spacing;
    }
  }
}

}  // namespace engine::ui
