#pragma once
// Small changes to UI elements: sprites at their native size, alpha, pivots that keep the element in
// place, and world points placed on a canvas. Sizes and positions are canvas units.
#include <string>

#include "engine/camera/camera.h"
#include "engine/math/vector.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace KodoExtension {

class CanvasUIExtension {
 public:
  /// Sets the sprite (a resource path) and sizes the element to its pixels, anchors collapsed to
  /// anchorMin. A sprite that cannot be read is logged and the size kept; an empty one keeps the size.
  static void SetSprite(engine::ui::Image& image, const std::string& sprite);
  /// Only the colour's alpha changes. [0, 1]
  static void SetAlpha(engine::ui::Graphic& graphic, float alpha);
  /// Moves the pivot without moving the element; nothing for nullptr.
  static void SetPivot(engine::ui::RectTransform* rectTransform, engine::Vector2 pivot);
  /// The world point relative to the canvas centre: its viewport position times the canvas size, minus
  /// half the canvas size.
  static engine::Vector2 ConvertToCanvasAnchorPos(engine::Vector3 worldPosition, const engine::Camera& camera,
                                                  const engine::ui::RectTransform& canvasRect);
};

}  // namespace KodoExtension
