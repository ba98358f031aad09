#pragma once
// Evenly spaced points along the polyline through authored transforms, for authoring routes.

#include "game/level/movers/base_point_creator.h"

class SimplePointCreator : public BasePointCreator {
 public:
  /// Points wanted along the line; fewer than the authored points keeps their count.
  int numPoint = 0;
  /// The polyline's corners, in order.
  std::vector<engine::Ref<engine::Transform>> points;

  /// Missing points are logged and left out of the line.
  std::vector<engine::Vector3> GetPath() const override;

  static void Reflect(engine::TypeBuilder<SimplePointCreator>& t);
};
