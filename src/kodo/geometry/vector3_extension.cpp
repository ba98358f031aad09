/*
 * Stateless arithmetic on 3D vectors and polylines: random offsets, rounding, projections, range
 * tests, fans of directions and resampling. The distance form of Split turns a spacing into a
 * point count and passes it to the count form, which turns the count into a step and walks the
 * line with it. TotalDistance measures the line for both, and RoundHalfEven serves the count as
 * well as the decimal rounding.
 */
#include "kodo/geometry/vector3_extension.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace KodoExtension {

using engine::Vector3;

namespace {

// Points this close count as one (a repeated authoring point).
constexpr float kSamePointSqr = 1e-10f;
// Least step the count form of Split will walk with; it also rules out the zero step of a line
// without length.
constexpr float kMinSplitStep = 0.01f;
constexpr float kMinSplitDistance = 0.015f;

float Around(float p, float range) { return engine::Random::Range(p - range, p + range); }

}  // namespace

Vector3 Vector3Extension::GetRandomInRange(Vector3 pos, float rangeX, float rangeY, float rangeZ) {
  return {Around(pos.x, rangeX), Around(pos.y, rangeY), Around(pos.z, rangeZ)};
}

Vector3 Vector3Extension::GetRandomInRange(Vector3 pos, float range) {
  return GetRandomInRange(pos, range, range, range);
}

double Vector3Extension::RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest > 0.5) return below + 1;
  if (rest < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

Vector3 Vector3Extension::Round(Vector3 vector3, int decimalPlaces) {
  if (decimalPlaces < 0 || decimalPlaces > 15) {
    engine::Log::Error("Vector3Extension::Round: " + std::to_string(decimalPlaces) +
                       " decimal places is outside 0..15; vector left unrounded");
    return vector3;
  }
  const double scale = std::pow(10.0, decimalPlaces);
  // Scaled in double to keep float error out of the tie test: 0.125 at 2 decimals becomes 12.5,
  // then 12, then 0.12.
  auto round = [scale](float v) {
    return static_cast<float>(RoundHalfEven(static_cast<double>(v) * scale) / scale);
  };
  return {round(vector3.x), round(vector3.y), round(vector3.z)};
}

Vector3 Vector3Extension::GetMiddlePoint(Vector3 pointA, Vector3 pointB) { return (pointA + pointB) * 0.5f; }

Vector3 Vector3Extension::GetProjectionPoint(Vector3 point, Vector3 lineVect, Vector3 linePoint) {
  const float length2 = lineVect.SqrMagnitude();
  if (length2 <= 0.0001f) return linePoint;
  // Dividing by the squared length lets the direction have any length; t is not clamped, so the
  // foot may lie on either side of linePoint.
  const float t = Vector3::Dot(point - linePoint, lineVect) / length2;
  return linePoint + lineVect * t;
}

Vector3 Vector3Extension::ClosestPointOnLineSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float length2 = ab.SqrMagnitude();
  if (length2 < kSamePointSqr) return a;
  // Fraction of the way from a to b: for a at the origin, b = (4, 0, 0) and p = (1, 3, 0) it is 4
  // / 16 = 0.25.
  const float t = Vector3::Dot(p - a, ab) / length2;
  if (t < 0) return a;
  if (t > 1) return b;
  return a + ab * t;
}

bool Vector3Extension::IsInRange(Vector3 position, Vector3 target, float range) {
  return Vector3::SqrDistance(position, target) <= range * range;
}

bool Vector3Extension::IsInRect(Vector3 point, Vector3 rectPosition, Vector3 rectSize) {
  return std::fabs(point.x - rectPosition.x) < rectSize.x &&
         std::fabs(point.y - rectPosition.y) < rectSize.y && std::fabs(point.z - rectPosition.z) < rectSize.z;
}

float Vector3Extension::GetRightZAngle(Vector3 direction) {
  return std::atan2(direction.y, direction.x) * engine::mathf::kRad2Deg;
}

std::vector<Vector3> Vector3Extension::GetConeDirections(Vector3 direction, float angle, int numOfRay) {
  auto turned = [direction](float degrees) {
    return engine::Quaternion::AngleAxis(degrees, Vector3::Up()) * direction;
  };
  std::vector<Vector3> out;
  out.reserve(static_cast<std::size_t>(std::max(numOfRay, 0) + 2));
  out.push_back(turned(-angle));
  out.push_back(turned(angle));
  for (int i = 1; i <= numOfRay; ++i) {
    // For angle 30 and 3 rays this adds -10, 10 and 30, so +30 occurs twice; with no rays the loop
    // and its division are skipped.
    out.push_back(turned(2 * angle / static_cast<float>(numOfRay) * static_cast<float>(i) - angle));
  }
  return out;
}

float Vector3Extension::TotalDistance(const std::vector<Vector3>& points) {
  float total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
  return total;
}

std::vector<Vector3> Vector3Extension::Split(const std::vector<Vector3>& list, int pointCount) {
  const int intervals = std::max(pointCount, static_cast<int>(list.size())) - 1;
  const float step = TotalDistance(list) / static_cast<float>(intervals);
  // Also catches a single point (0 ÷ 0): nothing to resample.
  if (!(step >= kMinSplitStep)) return list;

  std::vector<Vector3> out{list.front()};
  // Length already covered between the last emitted point and the corner where the next segment
  // starts. With step 1 on (0,0,0), (2.5,0,0), (2.5,2.5,0), the first segment emits x = 1 and 2
  // and carries 0.5, so the second starts at y = 0.5. It stays below step, so each move goes
  // forward.
  float carried = 0;
  for (std::size_t i = 1; i < list.size(); ++i) {
    const Vector3 q = list[i];
    Vector3 current = list[i - 1];
    if (Vector3::SqrDistance(current, q) < kSamePointSqr) {
      out.push_back(q);
      carried = 0;
      continue;
    }
    while (true) {
      // MoveTowards lands on q itself when the move reaches or passes it.
      current = Vector3::MoveTowards(current, q, step - carried);
      out.push_back(current);
      carried = 0;
      const float left = Vector3::Distance(current, q);
      if (left < step) {
        carried = left;
        break;
      }
    }
  }
  out.push_back(list.back());
  return out;
}

std::vector<Vector3> Vector3Extension::Split(const std::vector<Vector3>& list, float distance) {
  // The result counts points, not intervals: a two-point line of length 10 at spacing 1 asks for
  // 10 points, hence 9 steps of about 1.11.
  const double count = RoundHalfEven(TotalDistance(list) / std::max(distance, kMinSplitDistance));
  // Written as a negation so that NaN is caught too; converting a double beyond the int range
  // would be undefined.
  if (!(count <= std::numeric_limits<int>::max())) {
    engine::Log::Error("Vector3Extension::Split: spacing " + std::to_string(distance) + " over a length of " +
                       std::to_string(TotalDistance(list)) + " gives no usable point count; line left as is");
    return list;
  }
  return Split(list, static_cast<int>(count));
}

std::vector<Vector3> Vector3Extension::ToPoints(const std::vector<engine::Vector2>& edgePoints) {
  std::vector<Vector3> out;
  out.reserve(edgePoints.size());
  for (const engine::Vector2 p : edgePoints) out.push_back({p.x, p.y, 0});
  return out;
}

}  // namespace KodoExtension
