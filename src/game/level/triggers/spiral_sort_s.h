#pragma once
// Lays out the children of a spiral structure as rising, turning steps; a tool for building levels,
// not called at run time.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

class SpiralSortS : public engine::Component {
 public:
  /// Metres between steps.
  float stepHeight = 0.5f;
  /// Degrees of yaw between steps.
  float stepAngle = 15;

  /// Child i: local position (0, stepHeight * i, 0), local rotation (0, stepAngle * i, 0).
  void Sort();

  static void Reflect(engine::TypeBuilder<SpiralSortS>& t) {
    t.Field("stepHeight", &SpiralSortS::stepHeight).Field("stepAngle", &SpiralSortS::stepAngle);
  }
};
