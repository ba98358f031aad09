/*
 * Answers path and reach questions from the current navigation world, which is looked up on each
 * call; without one the answer is the input point, 0 or false. TotalPathMagnitude moves its ends
 * with SamplePosition before searching, and GetFurthestInNav ranks points by the lengths it
 * returns. HasPath searches from its ends as given, so the two can disagree about the same points.
 */
#include "kodo/geometry/navigation_extension.h"

#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_world.h"

namespace KodoExtension {
namespace {

using engine::Vector3;

// One buffer serves TotalPathMagnitude and HasPath, so a result must be read before the next
// search overwrites it.
engine::NavPath& SharedPath() {
  static engine::NavPath path;
  return path;
}

}  // namespace

Vector3 NavigationExtension::SamplePosition(Vector3 position, float distance) {
  const engine::NavigationWorld* world = engine::NavigationWorld::Current();
  if (!world) return position;
  return world->SamplePosition(position, distance, kWalkableMask).value_or(position);
}

float NavigationExtension::TotalPathMagnitude(Vector3 target, Vector3 destination) {
  const engine::NavigationWorld* world = engine::NavigationWorld::Current();
  if (!world) return 0;
  engine::NavPath& path = SharedPath();
  if (!world->FindPath(SamplePosition(target, kPathEndReach), SamplePosition(destination, kPathEndReach),
                       kAllAreas, path)) {
    return 0;
  }
  return engine::PathLength(path.corners);
}

Vector3 NavigationExtension::GetMovablePoint(Vector3 position, Vector3 direction, float maxDistance) {
  const engine::NavigationWorld* world = engine::NavigationWorld::Current();
  if (!world) return position;
  const auto cast = world->Raycast(position, direction.Normalized(), maxDistance, kAllAreas);
  return cast ? cast->point : position;
}

// Only the transform's position is used, not its rotation. Index 0 holds the forward point, 2i - 1
// the one at -9i degrees and 2i the one at +9i. At i = 20 both turns reach 180 degrees, which
// closes the circle.
std::vector<Vector3> NavigationExtension::GetMovablePoints(const engine::Transform& transform, float range) {
  constexpr int kSteps = 20;
  constexpr float kStepDegrees = 9;
  const Vector3 from = transform.position();
  std::vector<Vector3> points;
  points.reserve(1 + 2 * kSteps);
  points.push_back(GetMovablePoint(from, Vector3::Forward(), range));
  for (int i = 1; i <= kSteps; ++i) {
    for (const float sign : {-1.0f, 1.0f}) {
      const Vector3 direction =
          engine::Quaternion::AngleAxis(sign * kStepDegrees * static_cast<float>(i), Vector3::Up()) *
          Vector3::Forward();
      points.push_back(GetMovablePoint(from, direction, range));
    }
  }
  return points;
}

Vector3 NavigationExtension::GetFurthestInNav(const std::vector<Vector3>& points, Vector3 target) {
  Vector3 best{};
  float bestLength = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float length = TotalPathMagnitude(target, points[i]);
    // The first point is taken whatever its length, so when no point has a path (all lengths 0)
    // the result is the first point, not the zero vector.
    if (i == 0 || length > bestLength) {
      best = points[i];
      bestLength = length;
    }
  }
  return best;
}

bool NavigationExtension::HasPath(Vector3 position, Vector3 target) {
  const engine::NavigationWorld* world = engine::NavigationWorld::Current();
  if (!world) return false;
  engine::NavPath& path = SharedPath();
  // A path that stops short can also be found, hence the extra test of complete.
  return world->FindPath(position, target, kAllAreas, path) && path.complete;
}

}  // namespace KodoExtension
