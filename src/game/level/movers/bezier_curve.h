#pragma once
// Samples of a cubic Bézier curve for the level editor's route tools.
#include <array>
#include <vector>

#include "engine/math/vector.h"

namespace BezierCurve {

/// B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3.
engine::Vector3 Evaluate(const std::array<engine::Vector3, 4>& p, float t);

/// Samples from t = 0 in steps of 1 / (count - 1) while t <= 1. The step is accumulated in floats, so
/// the sample at t = 1 can be lost for counts whose step is not exact. Empty below two samples.
std::vector<engine::Vector3> Sample(const std::array<engine::Vector3, 4>& p, int count);

}  // namespace BezierCurve
