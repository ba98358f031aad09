#pragma once
// The pooled model of a vehicle: authored per vehicle (type, idle angle, rider height, boost need, tricks
// it cannot do, its animated parts) plus the run-time inputs its parts read every frame. On its first
// frame it becomes the Controller of every listed part.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "game/character/animation_types.h"
#include "game/character/bike_pedal.h"
#include "game/character/bike_rotator.h"
#include "game/character/bike_wheel.h"
#include "game/datas/vehicle_type.h"
#include "kodo/pool/recyclable_object.h"

class BikeModelS : public KodoExtension::RecyclableObject {
 public:
  ::VehicleType VehicleType = ::VehicleType::Bike;
  /// Degrees.
  float IdleAngle = 0;
  /// Metres above the vehicle's origin.
  float CharacterHeight = 1;
  bool NeedBoost = false;
  std::vector<JumpType> ExceptJumpTypes;
  std::vector<engine::Ref<BikeRotator>> rotators;
  std::vector<engine::Ref<BikeWheel>> wheels;
  /// Bikes only.
  engine::Ref<BikePedal> pedal;

  // Run-time inputs of the parts.
  bool IsGrounded = false;
  bool IsAlive = true;
  bool IsMoving = false;
  /// 0..1 of the wheels' top speed.
  float SpeedPercent = 0;
  /// Lean, -1..1.
  float AngleWeight = 0;

  /// The pedal crank back to its start rotation.
  void StartCycling();
  /// Every rotator shows the angle it is heading for, without easing there.
  void ResetStates();

  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<BikeModelS>& t) {
    RecyclableObject::Reflect(t);
    t.Field("VehicleType", &BikeModelS::VehicleType)
        .Field("IdleAngle", &BikeModelS::IdleAngle)
        .Field("CharacterHeight", &BikeModelS::CharacterHeight)
        .Field("NeedBoost", &BikeModelS::NeedBoost)
        .Field("ExceptJumpTypes", &BikeModelS::ExceptJumpTypes)
        .Field("rotators", &BikeModelS::rotators)
        .Field("wheels", &BikeModelS::wheels)
        .Field("pedal", &BikeModelS::pedal);
  }
};
