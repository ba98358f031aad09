#pragma once
// Points along the cubic Bézier curve of four control points, for authoring routes.

#include "game/level/movers/base_point_creator.h"

class BizierPointCreator : public BasePointCreator {
 public:
  /// P0..P3, exactly four.
  std::vector<engine::Ref<engine::Transform>> controlPoints;
  /// Samples along the curve. [>= 2]
  int numOfPoint = 5;

  /// Empty (logged) when a control point is missing or numOfPoint is below 2.
  std::vector<engine::Vector3> GetPath() const override;

  static void Reflect(engine::TypeBuilder<BizierPointCreator>& t);
};
