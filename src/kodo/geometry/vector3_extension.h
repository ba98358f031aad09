#pragma once
// Vector helpers: random offsets, rounding, projections, cones of rays and polyline resampling.
// Distances in metres, angles in degrees; rotations are about the world up axis.
#include <vector>

#include "engine/math/vector.h"

namespace KodoExtension {

class Vector3Extension {
 public:
  /// Each coordinate uniform in [p - range, p + range] of its own axis (engine::Random).
  static engine::Vector3 GetRandomInRange(engine::Vector3 pos, float rangeX, float rangeY, float rangeZ);
  static engine::Vector3 GetRandomInRange(engine::Vector3 pos, float range);

  /// Each component to `decimalPlaces` decimals [0, 15], halves to the even digit. Other counts are
  /// logged and give the vector unchanged.
  static engine::Vector3 Round(engine::Vector3 vector3, int decimalPlaces);

  static engine::Vector3 GetMiddlePoint(engine::Vector3 pointA, engine::Vector3 pointB);
  /// Foot of the perpendicular from `point` on the line; `linePoint` for a direction of (almost) no length.
  static engine::Vector3 GetProjectionPoint(engine::Vector3 point, engine::Vector3 lineVect,
                                            engine::Vector3 linePoint);
  static engine::Vector3 ClosestPointOnLineSegment(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b);

  /// Within `range` of `target`, the limit included.
  static bool IsInRange(engine::Vector3 position, engine::Vector3 target, float range);
  /// Strictly inside on every axis, with `rectSize` as the half-extent.
  static bool IsInRect(engine::Vector3 point, engine::Vector3 rectPosition, engine::Vector3 rectSize);

  /// atan2(y, x), degrees.
  static float GetRightZAngle(engine::Vector3 direction);
  /// `direction` turned by -angle, +angle, then the `numOfRay` steps of an even fan from -angle
  /// (exclusive) to +angle (inclusive): numOfRay + 2 directions.
  static std::vector<engine::Vector3> GetConeDirections(engine::Vector3 direction, float angle, int numOfRay);

  /// Length of the polyline; 0 for fewer than two points.
  static float TotalDistance(const std::vector<engine::Vector3>& points);
  /// The polyline resampled at an even step of length ÷ (max(pointCount, points) - 1). Corners a step
  /// would pass are kept and restart the spacing; the last point is always appended, so it can occur
  /// twice. A step under 1 cm gives the input back.
  static std::vector<engine::Vector3> Split(const std::vector<engine::Vector3>& list, int pointCount);
  /// Split into length ÷ max(distance, 0.015) points, rounded half to even.
  static std::vector<engine::Vector3> Split(const std::vector<engine::Vector3>& list, float distance);

  /// Points of a 2D line (an edge's points) as (x, y, 0).
  static std::vector<engine::Vector3> ToPoints(const std::vector<engine::Vector2>& edgePoints);

  /// Half to even, as the resampling and rounding above need.
  static double RoundHalfEven(double value);
};

}  // namespace KodoExtension
