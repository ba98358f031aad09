#pragma once
// Scales a canvas so that a layout authored for the reference resolution fits the screen: by width
// (match 0), by height (match 1), or in between (blended in log space, so 0.5 is the geometric mean).
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine::ui {

class CanvasScaler final : public Component {
 public:
  /// Pixels; both above 0.
  Vector2 referenceResolution{720, 1280};
  /// 0 = match width, 1 = match height.
  float matchWidthOrHeight = 0;

  static void Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  }

  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight = match < 0 ? 0 : (match > 1 ? 1 : match); }
  /// Screen pixels per canvas unit for the current screen; 1 (with an error line) for a bad reference.
  float ScaleFactor() const;
  void OnCreate() override;
};

}  // namespace engine::ui
