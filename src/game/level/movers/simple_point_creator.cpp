/*
 * Turns the authored transforms into positions, splits that line by numPoint and reverses the
 * result on request.
 */
#include "game/level/movers/simple_point_creator.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "kodo/geometry/transform_extension.h"
#include "kodo/geometry/vector3_extension.h"

void SimplePointCreator::Reflect(engine::TypeBuilder<SimplePointCreator>& t) {
  ReflectCreator(t);
  t.Field("numPoint", &SimplePointCreator::numPoint).Field("points", &SimplePointCreator::points);
}

std::vector<engine::Vector3> SimplePointCreator::GetPath() const {
  // This pass only reports: points goes on to ToVectors unfiltered, and a gap does not empty the
  // route as it does for the Bézier creators.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i].Get()) {
      engine::Log::Error("SimplePointCreator '" + name() + "': points[" + std::to_string(i) +
                         "] is missing; left out of the line");
    }
  }
  std::vector<engine::Vector3> out =
      KodoExtension::Vector3Extension::Split(KodoExtension::TransformExtension::ToVectors(points), numPoint);
  // Reversed last, so the split runs in authored order either way.
  if (reversePath) std::reverse(out.begin(), out.end());
  return out;
}
