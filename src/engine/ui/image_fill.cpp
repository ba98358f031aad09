#include "engine/ui/image_fill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/image.h"

namespace engine::ui {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

FillPolygon Box(float x0, float y0, float x1, float y1) {
  FillPolygon p;
  p.points[0] = {x0, y0};
  p.points[1] = {x1, y0};
  p.points[2] = {x1, y1};
  p.points[3] = {x0, y1};
  p.count = 4;
  return p;
}

// Where a ray from the centre at this angle (degrees) leaves the unit square.
Vector2 Edge(float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}

FillPolygon Radial(float amount, int origin, bool clockwise) {
  if (amount <= 0) return {};
  if (amount >= 1) return Box(0, 0, 1, 1);
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  static constexpr float kCorner[4] = {45, 135, 225, 315};
  const float start = kStart[origin & 3], sweep = amount * 360, sign = clockwise ? -1.0f : 1.0f;
  // Corners inside the sweep, by how far along it they lie.
  float along[4];
  int corners = 0;
  for (float c : kCorner) {
    float a = std::fmod(sign * (c - start), 360.0f);
    if (a < 0) a += 360;
    if (a > 0 && a < sweep) {
      // Kept in order as they come in: at most four.
      int k = corners++;
      for (; k > 0 && along[k - 1] > a; --k) along[k] = along[k - 1];
      along[k] = a;
    }
  }
  FillPolygon p;
  p.points[0] = {0.5f, 0.5f};
  p.count = 1;
  p.points[p.count++] = Edge(start);
  for (int k = 0; k < corners; ++k) p.points[p.count++] = Edge(start + sign * along[k]);
  p.points[p.count++] = Edge(start + sign * sweep);
  // A clockwise sweep lists the rim clockwise: turn it round to keep the winding.
  if (clockwise) std::reverse(p.points.begin() + 1, p.points.begin() + p.count);
  return p;
}

}  // namespace

FillPolygon ImageFillPolygon(const Image& image) {
  if (image.imageType != ImageType::Filled) return Box(0, 0, 1, 1);
  const float f = std::isnan(image.fillAmount) ? 0 : std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (f <= 0) return {};
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      return image.fillOrigin == 1 ? Box(1 - f, 0, 1, 1) : Box(0, 0, f, 1);
    case FillMethod::Vertical:
      return image.fillOrigin == 1 ? Box(0, 1 - f, 1, 1) : Box(0, 0, 1, f);
    case FillMethod::Radial360:
      return Radial(f, image.fillOrigin, image.fillClockwise);
  }
  return Box(0, 0, 1, 1);
}

}  // namespace engine::ui
