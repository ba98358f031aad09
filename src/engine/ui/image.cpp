/*
 * Checks an image's fill settings at creation and tells, point by point, which part of its
 * rectangle is drawn. OnUiCreate repairs loaded values and SetFillAmount bounds later ones, while
 * IsFilledAt reads the fields as they stand, so a value written straight to a field passes neither
 * check.
 */
#include "engine/ui/image.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine::ui {

void Image::OnUiCreate() {
  // Negated so that NaN, which fails both comparisons, is caught as well.
  if (!(fillAmount >= 0 && fillAmount <= 1)) {
    Log::Error("Image on " + name() + ": fillAmount " + std::to_string(fillAmount) +
               " is outside 0..1; clamped");
    SetFillAmount(fillAmount);
  }
  const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
  if (fillOrigin < 0 || fillOrigin >= origins) {
    Log::Error("Image on " + name() + ": fillOrigin " + std::to_string(fillOrigin) + " is outside 0.." +
               std::to_string(origins - 1) + "; using 0");
    fillOrigin = 0;
  }
}

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) amount = 0;
  fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

bool Image::IsFilledAt(Vector2 p) const {
  if (imageType != ImageType::Filled) return true;
  const float f = fillAmount;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return fillOrigin == 1 ? p.x >= 1 - f : p.x <= f;
    case FillMethod::Vertical:
      return fillOrigin == 1 ? p.y >= 1 - f : p.y <= f;
    case FillMethod::Radial360: {
      if (f >= 1) return true;
      if (f <= 0) return false;
      // Angle from the origin direction, measured in the fill's turning sense, as a fraction of a turn.
      const float dx = p.x - 0.5f, dy = p.y - 0.5f;
      const float startDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left
      // Bottom origin, clockwise, point (0, 0.5): 180 - (-90) = 270, negated and wrapped to 90, so
      // it is drawn from a quarter fill up.
      float a = std::atan2(dy, dx) * 57.29577951308232f - startDeg[fillOrigin & 3];
      if (fillClockwise) a = -a;
      a = std::fmod(a, 360.0f);
      if (a < 0) a += 360;
      return a <= f * 360;
    }
  }
  return true;
}

}  // namespace engine::ui
