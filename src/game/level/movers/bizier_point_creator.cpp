/*
 * Reflects the shared point creator fields plus its own two, and leaves sampling to
 * BezierRoutePoints, passing its name so errors identify the object.
 */
#include "game/level/movers/bizier_point_creator.h"

#include "game/level/movers/bezier_route_points.h"

void BizierPointCreator::Reflect(engine::TypeBuilder<BizierPointCreator>& t) {
  ReflectCreator(t);
  t.Field("controlPoints", &BizierPointCreator::controlPoints)
      .Field("numOfPoint", &BizierPointCreator::numOfPoint);
}

std::vector<engine::Vector3> BizierPointCreator::GetPath() const {
  return BezierRoutePoints("BizierPointCreator '" + name() + "'", controlPoints, numOfPoint, reversePath);
}
