#pragma once
// The points of a drawn line. There is no line-drawing component yet, so a line is its list of points
// (world positions, in order).
#include <list>
#include <vector>

#include "engine/math/vector.h"

namespace KodoExtension {

class PolylineExtension {
 public:
  /// A copy of the points, as an array.
  static std::vector<engine::Vector3> GetPoints(const std::vector<engine::Vector3>& line) { return line; }
  /// A copy of the points, as a list.
  static std::list<engine::Vector3> ListPosition(const std::vector<engine::Vector3>& line) {
    return {line.begin(), line.end()};
  }
};

}  // namespace KodoExtension
