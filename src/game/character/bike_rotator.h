#pragma once
// A vehicle part that turns about one local axis toward an angle chosen by the vehicle's state: the die
// angle when it is not alive, the in-air angle (if customAirAngle) when it is off the ground, the lean
// (AngleWeight x maxAngle) when moving, else the idle angle. Angles in degrees.
#include "engine/assets/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/character/bike_part.h"
#include "game/character/vector3_axis.h"

class BikeRotator : public BikePart {
 public:
  Vector3Axis Axis = Vector3Axis::X;
  /// Smoothing rate, per second.
  float rotateSpeed = 0;
  float maxAngle = 0;
  bool customAirAngle = false;
  float inAirAngle = 0;
  float idleAngle = 0;
  float dieAngle = 0;
  /// Leans with the rider instead of against him.
  bool reverse = false;

  // State.
  float currentAngle = 0;
  /// The lean target, AngleWeight x maxAngle (negated unless reverse).
  float targetAngle = 0;
  /// The local Euler angles it had on its first frame; Axis is replaced by currentAngle.
  engine::Vector3 rootAngle;

  /// The angle it is heading for now (its own angle when it has no Controller).
  float EffectiveTarget() const;
  /// Jumps to `value` and shows it at once.
  void SetAngle(float value);

  void OnFirstFrame() override { TakeRootAngle(); }
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<BikeRotator>& t) {
    t.Field("Axis", &BikeRotator::Axis)
        .Field("rotateSpeed", &BikeRotator::rotateSpeed)
        .Field("maxAngle", &BikeRotator::maxAngle)
        .Field("customAirAngle", &BikeRotator::customAirAngle)
        .Field("inAirAngle", &BikeRotator::inAirAngle)
        .Field("idleAngle", &BikeRotator::idleAngle)
        .Field("dieAngle", &BikeRotator::dieAngle)
        .Field("reverse", &BikeRotator::reverse);
  }

 private:
  void TakeRootAngle();
  float Lean(const BikeModelS& bike) const;
  void Apply();
  bool rootTaken_ = false;
  // The last angles shown and the rotation they gave.
  bool applied_ = false;
  engine::Vector3 appliedEuler_;
  engine::Quaternion appliedRotation_;
};
