#pragma once
// Drives the rider's engine Animator through its named parameters: move speed, lean angle and grounded
// weight smoothed toward targets that the player and the bots write every frame, the drive/die/brake
// state, and the one-shot actions (jumps with a random trick, super jump, boost, land, brake).
// The Animator and the AnimationEventTrigger are found on the same object at creation.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/character/animation_types.h"
#include "game/datas/vehicle_type.h"

namespace KodoExtension {
class AnimationEventTrigger;
}

class CharacterAnimatorB : public engine::Component {
 public:
  // Smoothing rates, per second.
  static constexpr float changeMoveSpeed = 5;
  static constexpr float changeAngleSpeed = 7;
  static constexpr float changeJumpSpeed = 10;
  /// Jump and super-jump variants the animator holds.
  static constexpr int TotalNormalJump = 4;
  static constexpr int TotalSupperJump = 2;

  // Parameter hashes.
  static constexpr int hashMoveSpeed = engine::Animator::StringToHash("MoveSpeed");
  static constexpr int hashChangeState = engine::Animator::StringToHash("ChangeState");
  static constexpr int hashAngle = engine::Animator::StringToHash("Angle");
  static constexpr int hashState = engine::Animator::StringToHash("State");
  static constexpr int hashVehicleType = engine::Animator::StringToHash("VehicleType");
  static constexpr int hashGrounded = engine::Animator::StringToHash("Grounded");
  static constexpr int hashAction = engine::Animator::StringToHash("Action");
  static constexpr int hashActionType = engine::Animator::StringToHash("ActionType");
  static constexpr int hashJumpType = engine::Animator::StringToHash("JumpType");

  AnimationState CurrentState = AnimationState::Drive;

  /// Current smoothed values and their targets. Move speed is 0..1 (steering or not), angle the lean
  /// -1..1, ground weight 1 on the ground and 0 in the air (a fresh rider stands on the ground).
  float moveSpeed = 0;
  float targetMoveSpeed = 0;
  float angle = 0;
  float targetAngle = 0;
  float groundWeight = 1;
  float targetGroundWeight = 1;

  /// Tricks the current vehicle cannot perform (a copy of its list).
  std::vector<JumpType> exceptJumpTypes;
  /// Starting to move plays the boost action (per vehicle).
  bool NeedBoost = false;

  engine::Animator* animator() const { return animator_.Get(); }
  KodoExtension::AnimationEventTrigger* eventTrigger() const;

  /// Jump picks a trick, SupperJump one of its variants; then "ActionType" is set and "Action" fires.
  void DoAction(ActionType actionType);
  /// The boost action, when the vehicle needs one.
  void DoBoost();
  /// Sets the state and fires "ChangeState", even when the state is the same.
  void SwitchState(AnimationState state);
  /// SwitchState only when the state differs from CurrentState.
  void ChangeState(AnimationState state);
  /// Sets CurrentState and "State" without firing anything.
  void SetState(AnimationState state);
  void SetTargetSpeed(float speed) { targetMoveSpeed = speed; }
  void SetAngle(float value) { targetAngle = value; }
  void SetIsGrounded(bool grounded) { targetGroundWeight = grounded ? 1.0f : 0.0f; }
  /// Sets "VehicleType"; while driving, enters Drive again so the new vehicle's pose is taken.
  void SetVehicle(VehicleType type);
  /// "JumpType" = 0 (plain) or t + 1 for a trick t the vehicle allows, uniformly.
  void RandomJump();
  bool IsExceptJumpType(int type) const;

  void OnCreate() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<CharacterAnimatorB>& t) {
    t.Field("NeedBoost", &CharacterAnimatorB::NeedBoost)
        .Field("exceptJumpTypes", &CharacterAnimatorB::exceptJumpTypes);
  }

 private:
  engine::Ref<engine::Animator> animator_;
  engine::Ref<KodoExtension::AnimationEventTrigger> eventTrigger_;
};
