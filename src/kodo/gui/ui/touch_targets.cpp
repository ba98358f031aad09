/*
 * Widens the hit areas of pressable graphics to a minimum size in screen pixels. ApplyTouchTargets
 * lays out the canvas, derives the minimum from the screen's density, then measures each target's
 * corners and turns the shortfall into a margin in the rectangle's own units. TouchTargets runs
 * this at a late tick when the screen's change stamp differs from the one it last handled.
 */
#include "kodo/gui/ui/touch_targets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace KodoExtension::GUI {

namespace {
constexpr float kPixelsAtBaseline = 48;
constexpr float kFingertipMillimetres = 9;
constexpr float kMillimetresPerInch = 25.4f;

// Half the shortfall goes on each side: 30 pixels against a minimum of 48, at 2 units per pixel,
// give (48 - 30) * 0.5 * 2 = 18 units. The negated comparisons also turn NaN into 0.
float MarginOn(float pixels, float minPixels, float unitsPerPixel) {
  if (!(pixels < minPixels) || !(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel)) return 0;
  return (minPixels - pixels) * 0.5f * unitsPerPixel;
}

void Apply(engine::ui::Graphic& g, float minPixels) {
  if (!g.hasRectTransform()) return;
  const engine::ui::RectTransform& rt = g.rectTransform();
  engine::Vector3 c[4];
  rt.GetWorldCorners(c);
  // Edge lengths rather than coordinate differences, so a rotated rectangle still measures its own
  // width and height.
  const engine::Vector2 pixels{(c[3] - c[0]).Magnitude(), (c[1] - c[0]).Magnitude()};
  const engine::ui::Rect r = rt.rect();
  // An axis with no extent gets 0 here instead of a division by zero, and MarginOn then gives it
  // no margin.
  const engine::Vector2 perPixel{pixels.x > 0 ? r.width / pixels.x : 0,
                                 pixels.y > 0 ? r.height / pixels.y : 0};
  g.hitMargin = TouchMarginFor(pixels, minPixels, perPixel);
}
}  // namespace

// The millimetre rule applies only if DensityFromReport hands the reported value back unchanged:
// 254 dpi gives 9 * 254 / 25.4 = 90 pixels. Otherwise the baseline is scaled: a density of 320
// gives 48 * 320 / 160 = 96.
float MinTouchPixels(float dpi, bool reported) {
  const float density = engine::Screen::DensityFromReport(dpi);
  if (reported && density == dpi) return kFingertipMillimetres * density / kMillimetresPerInch;
  return kPixelsAtBaseline * density / engine::Screen::kBaselineDpi;
}

engine::Vector2 TouchMarginFor(engine::Vector2 pixels, float minPixels, engine::Vector2 unitsPerPixel) {
  return {MarginOn(pixels.x, minPixels, unitsPerPixel.x), MarginOn(pixels.y, minPixels, unitsPerPixel.y)};
}

bool IsTouchTarget(const engine::ui::Graphic& graphic) {
  if (!graphic.raycastTarget) return false;
  for (const auto& c : graphic.sceneObject().components())
    if (dynamic_cast<const engine::ui::IPointerDownHandler*>(c.get()) ||
        dynamic_cast<const engine::ui::IPointerClickHandler*>(c.get()))
      return true;
  return false;
}

void ApplyTouchTargets(engine::SceneObject& root, std::vector<engine::ui::Graphic*>& scratch) {
  if (engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(root))
    if (engine::ui::Canvas* canvas = rt->rootCanvas()) canvas->UpdateLayout();
  const float minPixels = MinTouchPixels(engine::Screen::dpi(), engine::Screen::dpiReported());
  scratch.clear();
  root.GetComponentsInChildren(scratch, true);
  for (engine::ui::Graphic* g : scratch)
    if (IsTouchTarget(*g)) Apply(*g, minPixels);
  // Leaves no pointers behind that could outlive their graphics; the vector keeps its capacity for
  // the next call.
  scratch.clear();
}

void ApplyTouchTargets(engine::SceneObject& root) {
  std::vector<engine::ui::Graphic*> graphics;
  ApplyTouchTargets(root, graphics);
}

// Measured at the late tick, once the screen's children are enabled and laid out.
void TouchTargets::OnEnable() { applied_ = 0; }

void TouchTargets::LateTick() {
  if (applied_ == engine::Screen::changeStamp()) return;
  applied_ = engine::Screen::changeStamp();
  ApplyTouchTargets(sceneObject(), graphics_);
}

}  // namespace KodoExtension::GUI
