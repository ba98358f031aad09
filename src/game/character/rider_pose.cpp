/*
 * Turns the animator's values and the playing actions into offsets from the rest pose, keeping
 * nothing between calls. ComputeRiderPose adds up pitch, roll, body and hand shifts from
 * pedalling, leaning, trick, impulse and death, and builds the body rotation from the sums at the
 * end. Tricks and impulses are timed by elapsed time over their duration; RiderTrick gives the
 * whole-rig turn, which ApplyTrick applies to a point.
 */
#include "game/character/rider_pose.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "game/character/axis_turn.h"

using engine::Quaternion;
using engine::Vector3;
namespace mathf = engine::mathf;

void RiderPoseSettings::Reflect(engine::TypeBuilder<RiderPoseSettings>& t) {
  using S = RiderPoseSettings;
  t.Field("pedalRate", &S::pedalRate)
      .Field("bobHeight", &S::bobHeight)
      .Field("legSwing", &S::legSwing)
      .Field("leanDegrees", &S::leanDegrees)
      .Field("lookDegrees", &S::lookDegrees)
      .Field("standingHands", &S::standingHands)
      .Field("standingLean", &S::standingLean)
      .Field("hipPivot", &S::hipPivot)
      .Field("trickPivot", &S::trickPivot)
      .Field("jumpDuration", &S::jumpDuration)
      .Field("superJumpDuration", &S::superJumpDuration)
      .Field("tuckDepth", &S::tuckDepth)
      .Field("armsUpHeight", &S::armsUpHeight)
      .Field("landDuration", &S::landDuration)
      .Field("crouchDepth", &S::crouchDepth)
      .Field("crouchPitch", &S::crouchPitch)
      .Field("boostDuration", &S::boostDuration)
      .Field("boostPitch", &S::boostPitch)
      .Field("brakeLean", &S::brakeLean)
      .Field("slumpPitch", &S::slumpPitch)
      .Field("slumpDrop", &S::slumpDrop)
      .Field("slumpHeadPitch", &S::slumpHeadPitch)
      .Field("slumpHandDrop", &S::slumpHandDrop)
      .Field("stateBlendRate", &S::stateBlendRate);
}

namespace {

// Up and back down over the action: 0 at both ends, 1 halfway.
float Swell(float t) { return std::sin(mathf::kPi * mathf::Clamp01(t)); }

// Slow at both ends, so a flip leaves and meets the vehicle gently; half done at half time.
float Ease(float t) {
  // Holds an overrun action at its end: unclamped, the curve would fall back, reaching 0 again at
  // t = 1.5.
  t = mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}

float Progress(const RiderAction& a, const RiderPoseSettings& s) {
  const float d = RiderActionDuration(a, s);
  // A duration of 0 counts as finished, which also avoids the division.
  return d > 0 ? a.elapsed / d : 1.0f;
}

// Jump variants as fired in "JumpType": 0 plain, then one per trick.
constexpr int kFlipBoard = static_cast<int>(JumpType::FlipBoard) + 1;
constexpr int kFlipSpin = static_cast<int>(JumpType::FlipSpin) + 1;
constexpr int kSpinBoard = static_cast<int>(JumpType::SpinBoard) + 1;

}  // namespace

float RiderActionDuration(const RiderAction& action, const RiderPoseSettings& s) {
  switch (action.type) {
    case ActionType::Jump:
      return s.jumpDuration;
    case ActionType::SupperJump:
      return s.superJumpDuration;
    case ActionType::Land:
      return s.landDuration;
    case ActionType::Boost:
    case ActionType::Brake:
      return s.boostDuration;
  }
  return 0;
}

Quaternion RiderTrick(const RiderPoseInput& in, const RiderPoseSettings& s) {
  if (!in.trick.active()) return Quaternion::Identity();
  // Ends on a full 360 degrees, the same orientation as no turn, so the rig does not snap when the
  // action ends. A quarter of the way through, the ease gives 0.156, about 56 degrees.
  const float turn = 360 * Ease(Progress(in.trick, s));
  // Super jumps number their variants separately, so they are settled before the jump tricks are
  // compared; only variant 1 spins.
  if (in.trick.type == ActionType::SupperJump)
    return in.trick.variant == 1 ? Quaternion::AngleAxis(turn, Vector3::Up()) : Quaternion::Identity();
  if (in.trick.variant == kFlipBoard) return Quaternion::AngleAxis(turn, Vector3::Right());
  if (in.trick.variant == kFlipSpin)
    return Quaternion::AngleAxis(turn, Vector3::Up()) * Quaternion::AngleAxis(turn, Vector3::Right());
  if (in.trick.variant == kSpinBoard) return Quaternion::AngleAxis(turn, Vector3::Up());
  return Quaternion::Identity();
}

RiderPose ComputeRiderPose(const RiderPoseInput& in, const RiderPoseSettings& s) {
  RiderPose pose;
  const float die = mathf::Clamp01(in.dieWeight);
  const float alive = 1 - die;
  float pitch = 0, roll = 0;
  Vector3 body, hands;

  // Pedalling only pushes on the ground and while riding on; on a board it is a knee bob alone.
  const float stand = mathf::Clamp01(in.standing);
  // A product, so standing still, being airborne or being dead each stops the pedalling motion by
  // itself.
  const float drive = mathf::Clamp01(in.moveSpeed) * mathf::Clamp01(in.grounded) * alive;
  // The doubled phase gives two rises per crank turn, one for each leg's stroke. The half scales 1
  // - cos from 0..2 to 0..1, so the default peak is 0.035 at a phase of pi/2.
  body.y += s.bobHeight * drive * 0.5f * (1 - std::cos(2 * in.pedalPhase));
  const float swing = s.legSwing * drive * (1 - stand) * std::sin(in.pedalPhase);
  pose.leftLegRotation = axis_turn::X(swing);
  pose.rightLegRotation = axis_turn::X(-swing);

  // A positive roll tips the top to the left: lean right into a right turn with a negative one.
  const float angle = mathf::Clamp(in.angle, -1, 1) * alive;
  // Standing scales the lean from 1 up to standingLean: by default a full turn rolls 22 degrees
  // seated and 33 on a board.
  roll -= angle * s.leanDegrees * (1 + (s.standingLean - 1) * stand);
  pitch -= s.brakeLean * mathf::Clamp01(in.brakeWeight) * alive;

  if (in.trick.active()) {
    // Zero at both ends of the action, so these shifts start from rest and return to it without a
    // jump.
    const float swell = Swell(Progress(in.trick, s));
    if (in.trick.type == ActionType::SupperJump) {
      hands.y += s.armsUpHeight * swell;
      pitch -= 10 * swell;
    } else {
      body.y -= s.tuckDepth * swell;
      pitch += 12 * swell;
      // Down and back toward the body: at the top of a default jump, 0.06 down and 0.12 back.
      hands += Vector3{0, -0.5f, -1} * (s.tuckDepth * swell);
    }
    pose.trick = RiderTrick(in, s);
  }

  if (in.impulse.active()) {
    const float swell = Swell(Progress(in.impulse, s));
    if (in.impulse.type == ActionType::Land) {
      body.y -= s.crouchDepth * swell;
      pitch += s.crouchPitch * swell;
    } else if (in.impulse.type == ActionType::Boost) {
      pitch += s.boostPitch * swell;
      hands.z += 0.08f * swell;
    } else if (in.impulse.type == ActionType::Brake) {
      pitch -= s.brakeLean * swell * alive;
    }
  }

  // The slump grows as the alive factor fades pedalling, lean and braking, so the two cross over
  // smoothly.
  pitch += s.slumpPitch * die;
  body.y -= s.slumpDrop * die;
  hands.y -= s.slumpHandDrop * die;

  pose.bodyOffset = body;
  // Euler(pitch, 0, roll) and Euler(headPitch, look, 0) without their identity turns.
  pose.bodyRotation = axis_turn::X(pitch) * axis_turn::Z(roll);
  pose.headRotation = axis_turn::Y(angle * s.lookDegrees) * axis_turn::X(s.slumpHeadPitch * die);
  // Off the bars, the arms hang out to the sides for balance.
  const Vector3 free = s.standingHands * stand;
  // Only x is mirrored; height and reach stay the same for both hands.
  pose.leftHandOffset = hands + Vector3{-free.x, free.y, free.z};
  pose.rightHandOffset = hands + free;
  return pose;
}

Vector3 ApplyTrick(const RiderPose& pose, const RiderPoseSettings& s, Vector3 rest) {
  // Measures from the pivot, turns, then moves back. Halfway through a flip with the default pivot
  // at y = -0.2, a point at y = 0.8 lands at y = -1.2.
  return s.trickPivot + pose.trick * (rest - s.trickPivot);
}
