/*
 * Checks four control transforms and a sample count, reads the positions and hands them to
 * BezierCurve::Sample; the first failed check logs an error and ends with an empty route.
 */
#include "game/level/movers/bezier_route_points.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/log.h"
#include "game/level/movers/bezier_curve.h"

std::vector<engine::Vector3> BezierRoutePoints(const std::string& owner,
                                               const std::vector<engine::Ref<engine::Transform>>& controls,
                                               int count, bool reverse) {
  if (controls.size() != 4) {
    engine::Log::Error(owner + ": needs four controlPoints, has " + std::to_string(controls.size()));
    return {};
  }
  std::array<engine::Vector3, 4> p;
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::Transform* c = controls[i].Get();
    if (!c) {
      engine::Log::Error(owner + ": controlPoints[" + std::to_string(i) + "] is missing");
      return {};
    }
    p[i] = c->position();
  }
  if (count < 2) {
    engine::Log::Error(owner + ": numOfPoint " + std::to_string(count) + " must be at least 2");
    return {};
  }
  std::vector<engine::Vector3> out = BezierCurve::Sample(p, count);
  // Reversing the samples rather than the controls gives the same positions in both directions,
  // whatever rounding did to the last one.
  if (reverse) std::reverse(out.begin(), out.end());
  return out;
}
