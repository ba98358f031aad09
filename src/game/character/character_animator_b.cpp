/*
 * Turns the rider's requests into Animator parameters. Setters store targets, and FrameTick eases
 * the smoothed values toward them and writes the results. Actions and state changes are written at
 * once: integers say what to play, and a trigger says that it should start. Without an Animator
 * the parameter writes are skipped, but the fields here are still updated.
 */
#include "game/character/character_animator_b.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/keyboard.h"
#include "engine/math/mathf.h"
#include "kodo/common/animation_event_trigger.h"

KodoExtension::AnimationEventTrigger* CharacterAnimatorB::eventTrigger() const { return eventTrigger_.Get(); }

void CharacterAnimatorB::OnCreate() {
  // Room for every vehicle's list (a pooled rider changes vehicles mid-race): taking one copies in place.
  exceptJumpTypes.reserve(8);
  animator_ = GetComponent<engine::Animator>();
  eventTrigger_ = GetComponent<KodoExtension::AnimationEventTrigger>();
  if (!animator_) {
    engine::Log::Error("CharacterAnimatorB on " + sceneObject().name() +
                       ": no Animator on its object, so the rider does not animate");
  }
}

void CharacterAnimatorB::FrameTick() {
  const float dt = engine::Time::deltaTime();
  // At 0.02 s per frame the rate of 5 closes a tenth of the remaining gap, so the value moves fast
  // at first and then slows.
  moveSpeed = engine::mathf::Lerp(moveSpeed, targetMoveSpeed, dt * changeMoveSpeed);
  angle = engine::mathf::Lerp(angle, targetAngle, dt * changeAngleSpeed);
  groundWeight = engine::mathf::Lerp(groundWeight, targetGroundWeight, dt * changeJumpSpeed);
  if (engine::Animator* a = animator_.Get()) {
    a->SetFloat(hashMoveSpeed, moveSpeed);
    a->SetFloat(hashAngle, angle);
    a->SetFloat(hashGrounded, groundWeight);
  }
  if (engine::Keyboard::present() && engine::Keyboard::GetKeyDown(engine::Key::J))
    DoAction(ActionType::SupperJump);
}

void CharacterAnimatorB::DoAction(ActionType actionType) {
  engine::Animator* a = animator_.Get();
  if (actionType == ActionType::SupperJump) {
    const int variant = engine::Random::Range(0, TotalSupperJump);
    if (a) a->SetInteger(hashJumpType, variant);
  } else if (actionType == ActionType::Jump) {
    RandomJump();
  }
  if (!a) return;
  // Whoever consumes the trigger reads ActionType and JumpType then, so both are written before it
  // fires. They hold one value each: a second action before that replaces the first.
  a->SetInteger(hashActionType, static_cast<int>(actionType));
  a->SetTrigger(hashAction);
}

void CharacterAnimatorB::DoBoost() {
  if (NeedBoost) DoAction(ActionType::Boost);
}

void CharacterAnimatorB::SetState(AnimationState state) {
  // Recorded even without an Animator, because ChangeState and SetVehicle decide by it.
  CurrentState = state;
  if (engine::Animator* a = animator_.Get()) a->SetInteger(hashState, static_cast<int>(state));
}

void CharacterAnimatorB::SwitchState(AnimationState state) {
  SetState(state);
  if (engine::Animator* a = animator_.Get()) a->SetTrigger(hashChangeState);
}

void CharacterAnimatorB::ChangeState(AnimationState state) {
  if (state != CurrentState) SwitchState(state);
}

void CharacterAnimatorB::SetVehicle(VehicleType type) {
  if (engine::Animator* a = animator_.Get()) a->SetInteger(hashVehicleType, static_cast<int>(type));
  // A rider in another state, such as Die, keeps it and only the vehicle type changes.
  if (CurrentState == AnimationState::Drive) SwitchState(AnimationState::Drive);
}

void CharacterAnimatorB::RandomJump() {
  int candidates[TotalNormalJump];
  int n = 0;
  // The plain jump is a candidate whatever the vehicle forbids, so n is at least 1 and the draw
  // below has something to pick.
  candidates[n++] = 0;
  for (JumpType type : {JumpType::FlipBoard, JumpType::FlipSpin, JumpType::SpinBoard}) {
    // Shifted by one because 0 means the plain jump. With one trick forbidden, three candidates
    // remain, so each has a one in three chance. The array fits exactly: the plain jump plus three
    // tricks.
    if (!IsExceptJumpType(static_cast<int>(type))) candidates[n++] = static_cast<int>(type) + 1;
  }
  const int pick = candidates[engine::Random::Range(0, n)];
  if (engine::Animator* a = animator_.Get()) a->SetInteger(hashJumpType, pick);
}

// An empty list forbids nothing.
bool CharacterAnimatorB::IsExceptJumpType(int type) const {
  return std::any_of(exceptJumpTypes.begin(), exceptJumpTypes.end(),
                     [type](JumpType t) { return static_cast<int>(t) == type; });
}
