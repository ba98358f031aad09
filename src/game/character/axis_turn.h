#pragma once
// Turns about one model axis, equal to Quaternion::Euler with the other two angles zero (and to
// AngleAxis about that axis): one sine and cosine instead of three, no normalising, no products with
// identities. Degrees.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace axis_turn {

inline float Half(float degrees) { return degrees * engine::mathf::kDeg2Rad * 0.5f; }

inline engine::Quaternion X(float degrees) {
  const float h = Half(degrees);
  return {std::sin(h), 0, 0, std::cos(h)};
}

inline engine::Quaternion Y(float degrees) {
  const float h = Half(degrees);
  return {0, std::sin(h), 0, std::cos(h)};
}

inline engine::Quaternion Z(float degrees) {
  const float h = Half(degrees);
  return {0, 0, std::sin(h), std::cos(h)};
}

}  // namespace axis_turn
