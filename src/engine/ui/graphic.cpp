/*
 * Works out a graphic's drawn colour and whether a screen point touches its rectangle, widened by
 * hitMargin.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

namespace engine::ui {

Color Graphic::EffectiveColor() const {
  const float groupAlpha = GroupState::At(sceneObject()).alpha;
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  if (!hasRectTransform()) return false;
  const RectTransform& rt = rectTransform();
  if (!(hitMargin.x > 0) && !(hitMargin.y > 0)) return rt.ContainsScreenPoint(screenPoint);
  Vector2 local;
  if (!rt.ScreenPointToLocalPoint(screenPoint, local)) return false;
  const Rect r = rt.rect();
  const float mx = hitMargin.x > 0 ? hitMargin.x : 0, my = hitMargin.y > 0 ? hitMargin.y : 0;
  // Tested in local units, so the margin scales with the element: x from -50 to 50 with a margin
  // of 10 accepts -60 to 60.
  return local.x >= r.x - mx && local.x <= r.x + r.width + mx && local.y >= r.y - my &&
         local.y <= r.y + r.height + my;
}

}  // namespace engine::ui
