#pragma once
// Questions asked of the current runtime's navigation mesh (engine::NavigationWorld::Current()). Area
// mask 1 is the walkable area, -1 every area. With no mesh every path has length 0 and no point moves.
// Main thread only: the path buffer is shared between calls.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace KodoExtension {

class NavigationExtension {
 public:
  static constexpr int kWalkableMask = 1;
  static constexpr int kAllAreas = -1;
  /// How far the ends of a measured path are moved to reach the walkable area, metres.
  static constexpr float kPathEndReach = 10.0f;

  /// The nearest walkable point within `distance`; `position` itself when there is none.
  static engine::Vector3 SamplePosition(engine::Vector3 position, float distance);
  /// Both ends moved onto the walkable area within 10 m (when they can be), then the corner-to-corner
  /// length of the path between them over every area (up to where it stops short); 0 with no path.
  static float TotalPathMagnitude(engine::Vector3 target, engine::Vector3 destination);
  /// Along the mesh from `position` toward `direction` (normalised here) for `maxDistance`: the end, or
  /// where a mesh edge stops it; `position` itself when it is not on the mesh.
  static engine::Vector3 GetMovablePoint(engine::Vector3 position, engine::Vector3 direction,
                                         float maxDistance);
  /// 41 movable points from the transform: along the world forward axis, then for i = 1 … 20 along it
  /// turned about the world up axis by -9i and +9i degrees.
  static std::vector<engine::Vector3> GetMovablePoints(const engine::Transform& transform, float range);
  /// The element with the shortest path from `target`, the earliest on a tie (an element with no path
  /// counts 0); nullptr when there is none. Null elements are skipped.
  template <class T>
  static T* GetNearestInNav(const std::vector<T*>& sequence, engine::Vector3 target) {
    static_assert(std::is_base_of_v<engine::Component, T>, "paths need components");
    T* best = nullptr;
    float bestLength = 0;
    for (T* element : sequence) {
      if (!element) continue;
      const float length = TotalPathMagnitude(target, element->transform().position());
      if (!best || length < bestLength) {
        best = element;
        bestLength = length;
      }
    }
    return best;
  }
  /// The point with the longest path from `target`, the earliest on a tie; (0, 0, 0) for none.
  static engine::Vector3 GetFurthestInNav(const std::vector<engine::Vector3>& points, engine::Vector3 target);
  /// A complete path over every area.
  static bool HasPath(engine::Vector3 position, engine::Vector3 target);
};

}  // namespace KodoExtension
