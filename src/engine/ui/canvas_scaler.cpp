/*
 * Turns the screen size and a reference resolution into one scale factor, and reports unusable
 * settings once on creation.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace engine::ui {

void CanvasScaler::OnCreate() {
  if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1) {
    Log::Error("CanvasScaler on " + name() + ": matchWidthOrHeight " + std::to_string(matchWidthOrHeight) +
               " is outside 0..1; clamped");
    SetMatchWidthOrHeight(matchWidthOrHeight);
  }
  // Negated comparisons also catch NaN, which `<= 0` would let through.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
    Log::Error("CanvasScaler on " + name() + ": referenceResolution " +
               std::to_string(referenceResolution.x) + " x " + std::to_string(referenceResolution.y) +
               " is not a size; the canvas is not scaled");
  }
}

float CanvasScaler::ScaleFactor() const {
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
  // Clamped again because the field is public and can be written without the setter.
  const float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
  const float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  // With reference 720 x 1280, a 1440 x 1280 screen and match 0.5, the logs are 1 and 0, the blend
  // is 0.5 and the factor about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine::ui
