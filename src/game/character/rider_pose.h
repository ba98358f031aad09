#pragma once
// The rider's procedural pose: how far each bone leaves its authored rest pose for the animator's
// smoothed values, the blended drive/brake/die weights and the one-shot actions playing. Pure math, so
// a pose can be checked without a scene. Model space: x right, y up, z forward; metres, degrees, seconds.
#include "engine/assets/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/character/animation_types.h"

struct RiderPoseSettings {
  /// Crank turns per second at full move speed.
  float pedalRate = 1.5f;
  /// Body rise per pedal stroke at full speed.
  float bobHeight = 0.035f;
  /// Thigh swing either side of rest while pedalling.
  float legSwing = 30;
  /// Body roll into a turn at Angle +-1.
  float leanDegrees = 22;
  /// Head turn into a turn at Angle +-1.
  float lookDegrees = 14;
  /// Standing on a board: where the hands go from the bars (right hand; the left one mirrors it), and
  /// how much deeper the rider leans into turns.
  engine::Vector3 standingHands{0.1f, -0.18f, -0.32f};
  float standingLean = 1.5f;
  /// Where the body bends: the saddle, at the model's origin.
  engine::Vector3 hipPivot{0, 0, 0};
  /// Whole-rig tricks (rider and vehicle) turn about this point.
  engine::Vector3 trickPivot{0, -0.2f, 0};

  float jumpDuration = 0.7f;
  float superJumpDuration = 1.0f;
  /// Body drop and hands pulled in at the height of a jump.
  float tuckDepth = 0.12f;
  float armsUpHeight = 0.45f;

  float landDuration = 0.35f;
  float crouchDepth = 0.18f;
  float crouchPitch = 18;
  float boostDuration = 0.45f;
  float boostPitch = 14;

  /// Leaning back at full brake weight.
  float brakeLean = 16;
  /// Slumped forward over the vehicle at full death weight.
  float slumpPitch = 65;
  float slumpDrop = 0.25f;
  float slumpHeadPitch = 35;
  float slumpHandDrop = 0.3f;
  /// How fast the brake and death weights follow the state, per second.
  float stateBlendRate = 6;

  static void Reflect(engine::TypeBuilder<RiderPoseSettings>& t);
};

/// One action playing: its type, the "JumpType" it was fired with, and seconds since it started.
struct RiderAction {
  ActionType type = ActionType::Jump;
  int variant = 0;
  /// Below 0: nothing playing.
  float elapsed = -1;

  bool active() const { return elapsed >= 0; }
};

struct RiderPoseInput {
  /// The animator's smoothed "MoveSpeed" (0..1), "Angle" (-1..1, + turning right), "Grounded" (0..1).
  float moveSpeed = 0;
  float angle = 0;
  float grounded = 1;
  /// The crank angle, radians.
  float pedalPhase = 0;
  /// 1 standing on a board, 0 sitting on a bike.
  float standing = 0;
  /// Blended state weights, 0..1.
  float brakeWeight = 0;
  float dieWeight = 0;
  /// A Jump or SupperJump playing.
  RiderAction trick;
  /// A Land, Boost or Brake playing.
  RiderAction impulse;
};

/// Offsets from the rest pose. The rig (body and vehicle) first turns by `trick` about the trick pivot;
/// the body then moves by `bodyOffset` and turns by `bodyRotation` about the hip; the rest is local to
/// each bone.
struct RiderPose {
  engine::Quaternion trick;
  engine::Vector3 bodyOffset;
  engine::Quaternion bodyRotation;
  engine::Quaternion headRotation;
  /// In the body's space.
  engine::Vector3 leftHandOffset;
  engine::Vector3 rightHandOffset;
  engine::Quaternion leftLegRotation;
  engine::Quaternion rightLegRotation;
};

/// Seconds an action plays for; 0 for one with no motion of its own.
float RiderActionDuration(const RiderAction& action, const RiderPoseSettings& s);

RiderPose ComputeRiderPose(const RiderPoseInput& in, const RiderPoseSettings& s);
/// The whole-rig turn of the trick playing (ComputeRiderPose's `trick`), alone.
engine::Quaternion RiderTrick(const RiderPoseInput& in, const RiderPoseSettings& s);

/// Where a point of the rig at rest position `rest` (model space) sits under the pose's trick.
engine::Vector3 ApplyTrick(const RiderPose& pose, const RiderPoseSettings& s, engine::Vector3 rest);
