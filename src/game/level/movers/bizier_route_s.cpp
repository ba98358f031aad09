/*
 * Reflects the route's fields and samples the curve through BezierRoutePoints.
 */
#include "game/level/movers/bizier_route_s.h"

#include "game/level/movers/bezier_route_points.h"

void BizierRouteS::Reflect(engine::TypeBuilder<BizierRouteS>& t) {
  t.Field("controlPoints", &BizierRouteS::controlPoints)
      .Field("pointParents", &BizierRouteS::pointParents)
      .Field("pointTag", &BizierRouteS::pointTag)
      .Field("reversePath", &BizierRouteS::reversePath)
      .Field("numOfPoint", &BizierRouteS::numOfPoint)
      .Field("drawGizmos", &BizierRouteS::drawGizmos)
      .Field("gizmosSize", &BizierRouteS::gizmosSize);
}

std::vector<engine::Vector3> BizierRouteS::GetPath() {
  // Replaced on each call, so a failed sampling also clears the earlier markers. The caller gets a
  // copy and can change it without touching them.
  gizmosPosition = BezierRoutePoints("BizierRouteS '" + name() + "'", controlPoints, numOfPoint, reversePath);
  return gizmosPosition;
}
