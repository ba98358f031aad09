#pragma once
// A wheel of a vehicle model: turns about its local x axis at SpeedPercent x maxSpeed degrees per second.
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "game/character/bike_part.h"

class BikeWheel : public BikePart {
 public:
  /// Degrees per second at full speed.
  float maxSpeed = 1000;
  /// Local x angle that ResetRotation returns to, degrees.
  float originalRotation = 0;
  /// Turns the negative way (the wheel's x axis points left).
  bool reverse = true;

  /// State: degrees per second this frame.
  float speed = 0;

  void ResetRotation();

  void OnFirstFrame() override { TakeBase(); }
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<BikeWheel>& t) {
    t.Field("maxSpeed", &BikeWheel::maxSpeed)
        .Field("originalRotation", &BikeWheel::originalRotation)
        .Field("reverse", &BikeWheel::reverse);
  }

 private:
  void TakeBase();
  // The local Euler angles before any turning: the spin is about x on top of them.
  engine::Vector3 base_;
  bool baseTaken_ = false;
};
