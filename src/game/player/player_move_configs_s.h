#pragma once
// The rider's tuning: speeds in metres per second, angles in degrees, times in seconds. Fields that
// no behaviour reads are kept so that authored files stay valid.
#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/layer_mask.h"

class PlayerMoveConfigsS : public engine::DataAsset {
 public:
  /// Layer mask of everything the controller's casts treat as ground or obstacle.
  engine::LayerMask GroundLayer;
  float GroundCheckRadius = 0;  // authoring display only
  float GroundCheckOffset = 0;  // authoring display only
  /// Length of the downward ground cast.
  float GroundCheckDistance = 0;
  float BaseMoveSpeed = 5;
  float FlyMoveSpeed = 5;
  /// Rate of the environment force's decay toward zero (per second).
  float EnvReduceSpeed = 0;
  /// Metres per second by which the momentum moves toward its target each second.
  float UpdateInertiaSpeed = 0;
  float MaxBoostSpeed = 5;
  /// Per second per second.
  float MovementBoostReduceSpeed = 0;
  float TimeToReduceBoostSpeed = 1;
  float Gravity = 0;
  float GravityRecoil = 0;
  /// Terminal vertical velocity (negative).
  float MinFallVelocity = 0;
  /// A landing whose lowest vertical velocity is at or below this is fatal (negative).
  float HardLandingVelocity = 0;
  float NormalJumpForce = 8;
  float HighJumpForce = 8;
  float FlyVelocity = 0;
  float FlyVelocityUpdateSpeed = 0;
  float RotationSpeed = 3;
  float MinRotateAngle = 80;
  float MaxAngleWeight = 80;
  float Acceleration = 1;
  float DecelerationGround = 1;
  float DecelerationAir = 1;
  float SlopeRayDistance = 1;
  float SlopeAngleMin = 10;
  float SlopeAngleMax = 40;
  float JumpBufferTime = 0.5f;

  // Read by nothing; kept for authored data.
  float SpeedChange = 0;
  float EnvSpeedReduceSpeed = 0;
  float GroundRotationSpeed = 0;
  float NormalLandingVelocity = 0;
  float DeadFallVelocity = 0;
  float HardFallingHeight = 0;
  float EdgeFallFactor = 0;
  float NoSlipDistance = 0;
  float FlySpeed = 0;
  float FlyReduceSpeed = 0;

  static void Reflect(engine::TypeBuilder<PlayerMoveConfigsS>& t);
};
