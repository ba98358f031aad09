#pragma once
// The pedal crank of a bike: a free-running rotation about x that the crank follows while the vehicle
// moves; standing, the crank settles at idleRotation. Degrees.
#include "engine/assets/type_registry.h"
#include "game/character/bike_part.h"

class BikePedal : public BikePart {
 public:
  /// Degrees per second of the free-running rotation.
  float speed = 450;
  /// Smoothing rate of the crank toward its target, per second.
  float followRotationSpeed = 15;
  float startRotation = 0;
  float idleRotation = -90;
  bool reverse = true;

  /// State: the free-running crank rotation, kept within (-360, 360).
  float rotation = 0;

  /// The free-running rotation back to startRotation, and the crank shown there at once.
  void ResetRotation();

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<BikePedal>& t) {
    t.Field("speed", &BikePedal::speed)
        .Field("followRotationSpeed", &BikePedal::followRotationSpeed)
        .Field("startRotation", &BikePedal::startRotation)
        .Field("idleRotation", &BikePedal::idleRotation)
        .Field("reverse", &BikePedal::reverse);
  }
};
