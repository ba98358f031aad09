/*
 * Supplies the steps a layout group's Arrange is built from: gather the active children, measure
 * them, and write their placement into their RectTransform fields. The Transforms follow when the
 * layout walk reaches those children.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void LayoutGroup::LayoutNow() {
  if (hasRectTransform()) rectTransform().Refresh();
}

void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
  out.clear();
  for (const auto& child : sceneObject().children()) {
    if (!child->activeSelf()) continue;
    if (RectTransform* rt = RectTransform::Of(*child)) out.push_back(rt);
  }
}

// Read this before PlaceChild collapses the anchors: in a width of 200, anchors 0..1 with
// sizeDelta -20 give 180, which PlaceChild then stores as sizeDelta.
Vector2 LayoutGroup::ChildSize(const RectTransform& c, const Rect& own) {
  return {own.width * (c.anchorMax.x - c.anchorMin.x) + c.sizeDelta.x,
          own.height * (c.anchorMax.y - c.anchorMin.y) + c.sizeDelta.y};
}

void LayoutGroup::PlaceChild(RectTransform& c, float left, float top, Vector2 size) {
  // The top-left anchor has y up, hence the minus: top 10, height 40 and pivot 0.5 give y = -30.
  const Vector2 pos{left + size.x * c.pivot.x, -(top + size.y * (1 - c.pivot.y))};
  // Only written when different, so a settled layout changes nothing.
  if (!(c.anchorMin == Vector2{0, 1})) c.anchorMin = {0, 1};
  if (!(c.anchorMax == Vector2{0, 1})) c.anchorMax = {0, 1};
  if (!(c.sizeDelta == size)) c.sizeDelta = size;
  if (!(c.anchoredPosition == pos)) c.anchoredPosition = pos;
}

Rect LayoutGroup::Inner(const Rect& own) const {
  return {own.x + static_cast<float>(padding.left), own.y + static_cast<float>(padding.bottom),
          own.width - static_cast<float>(padding.left + padding.right),
          own.height - static_cast<float>(padding.top + padding.bottom)};
}

}  // namespace engine::ui
