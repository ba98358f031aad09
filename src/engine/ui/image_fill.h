#pragma once
// The drawn part of an Image (Simple, or Filled horizontally, vertically or radially) as a polygon in
// fractions of its rectangle, 0..1 from the bottom-left: what IsFilledAt says is inside.
#include <array>

#include "engine/math/vector.h"

namespace engine::ui {

class Image;

struct FillPolygon {
  /// A fan around points[0], counter-clockwise; count 0 when nothing is filled.
  std::array<Vector2, 8> points;
  int count = 0;
};

FillPolygon ImageFillPolygon(const Image& image);

}  // namespace engine::ui
