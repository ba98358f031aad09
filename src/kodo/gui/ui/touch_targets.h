#pragma once
// Touch targets a fingertip can hit: every button of a screen takes touches over at least 9 mm at the
// density the platform reports, or 48 px at the baseline 160 dpi when it reports none (the phone
// platforms' rule). Only the hit area grows; the button keeps its look.
#include <cstdint>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Graphic;
}

namespace KodoExtension::GUI {

/// Pixels a touch target spans at least, on both axes: 9 mm at a reported density, else 48 px at 160
/// dpi in step with the density.
float MinTouchPixels(float dpi, bool reported);

/// The hit margin (own units, each side) that makes a rectangle of `pixels` on screen, at
/// `unitsPerPixel`, span `minPixels`; 0 on an axis already large enough.
engine::Vector2 TouchMarginFor(engine::Vector2 pixels, float minPixels, engine::Vector2 unitsPerPixel);

/// Whether touches on the graphic reach a press or click handler on its own object.
bool IsTouchTarget(const engine::ui::Graphic& graphic);

/// Gives every touch target under `root` (itself included, inactive ones too) the hit margin for the
/// screen's current density and size. Lays the root canvas out first, so a resize is measured.
/// `scratch` holds the graphics found (kept by callers that apply again, so that reopening a screen
/// allocates nothing).
void ApplyTouchTargets(engine::SceneObject& root, std::vector<engine::ui::Graphic*>& scratch);
void ApplyTouchTargets(engine::SceneObject& root);

/// On a screen's root: applies the rule at the late tick after it is enabled and again after the
/// screen changes size or density (one comparison a frame otherwise).
class TouchTargets : public engine::Component {
 public:
  void OnEnable() override;
  void LateTick() override;

  static void Reflect(engine::TypeBuilder<TouchTargets>&) {}

 private:
  std::uint64_t applied_ = 0;
  std::vector<engine::ui::Graphic*> graphics_;
};

}  // namespace KodoExtension::GUI
