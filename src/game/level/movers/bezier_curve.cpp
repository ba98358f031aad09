/*
 * Evaluates a cubic curve from its weighted control points and samples it at even steps of t.
 */
#include "game/level/movers/bezier_curve.h"

namespace BezierCurve {

engine::Vector3 Evaluate(const std::array<engine::Vector3, 4>& p, float t) {
  const float u = 1 - t;
  return p[0] * (u * u * u) + p[1] * (3 * t * u * u) + p[2] * (3 * t * t * u) + p[3] * (t * t * t);
}

std::vector<engine::Vector3> Sample(const std::array<engine::Vector3, 4>& p, int count) {
  std::vector<engine::Vector3> out;
  if (count < 2) return out;
  // Count 5 gives a step of 0.25, exact in binary, so five samples run from 0 to 1.
  const float step = 1.0f / static_cast<float>(count - 1);
  for (float t = 0; t <= 1; t += step) out.push_back(Evaluate(p, t));
  return out;
}

}  // namespace BezierCurve
