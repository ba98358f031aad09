#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

namespace engine::ui {

Color Graphic::EffectiveColor() const {
  const float groupAlpha = GroupState::At(sceneObject()).alpha;
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  return hasRectTransform() && rectTransform().ContainsScreenPoint(screenPoint);
}

}  // namespace engine::ui
