/*
 * Tests how CharacterAnimatorB turns gameplay calls into Animator parameters: integers for state,
 * vehicle, action and jump type, triggers that announce a change, and floats smoothed frame by
 * frame. The tests call the component and read the parameters back from the Animator on the same
 * object. A trigger stays set until it is consumed, so a test consumes the one it expects before
 * checking that a later call fires nothing.
 */
#include "game/character/character_animator_b.h"

#include <set>
#include <vector>

#include "character_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/input/keyboard.h"
#include "kodo/common/animation_event_trigger.h"

namespace {

using A = CharacterAnimatorB;

class AnimatorBTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    object = engine::SceneObject::Create("Rider");
    // The Animator and the event trigger have to be there before CharacterAnimatorB is added,
    // because it looks for them at its creation and logs an error if there is no Animator.
    animator = object->AddComponent<engine::Animator>();
    object->AddComponent<KodoExtension::AnimationEventTrigger>();
    rider = object->AddComponent<CharacterAnimatorB>();
  }

  // Collects the variants seen over many draws. With four equally likely variants the chance of
  // missing a given one in 400 draws is 0.75 to the power of 400, so comparing the exact set is
  // dependable and also catches a variant that should not occur.
  std::set<int> JumpTypesOf(ActionType action, int draws = 400) {
    std::set<int> seen;
    for (int i = 0; i < draws; ++i) {
      rider->DoAction(action);
      seen.insert(animator->GetInteger(A::hashJumpType));
    }
    return seen;
  }

  engine::SceneObject* object = nullptr;
  engine::Animator* animator = nullptr;
  CharacterAnimatorB* rider = nullptr;
};

TEST_F(AnimatorBTest, FindsItsAnimatorAndEventTriggerAtCreation) {
  EXPECT_EQ(rider->animator(), animator);
  EXPECT_NE(rider->eventTrigger(), nullptr);
  EXPECT_TRUE(log.Empty());
}

TEST_F(AnimatorBTest, JumpTricksFollowWhatTheVehicleCannotDo) {
  struct Case {
    std::vector<JumpType> except;
    std::set<int> variants;
  };
  // Each excepted trick takes its own number out of the draw: FlipBoard 1, FlipSpin 2, SpinBoard
  // 3. The plain jump 0 is in every row, so a jump remains even with all three excepted.
  const std::vector<Case> cases = {
      {{}, {0, 1, 2, 3}},
      {{JumpType::SpinBoard}, {0, 1, 2}},
      {{JumpType::SpinBoard, JumpType::FlipBoard}, {0, 2}},
      {{JumpType::FlipBoard, JumpType::FlipSpin, JumpType::SpinBoard}, {0}},
  };
  for (const Case& c : cases) {
    rider->exceptJumpTypes = c.except;
    EXPECT_EQ(JumpTypesOf(ActionType::Jump), c.variants) << c.except.size() << " tricks excepted";
    EXPECT_EQ(animator->GetInteger(A::hashActionType), static_cast<int>(ActionType::Jump));
    // Clears the trigger, so the next row has to set it again.
    EXPECT_TRUE(animator->ConsumeTrigger(A::hashAction));
  }
  EXPECT_TRUE(rider->IsExceptJumpType(static_cast<int>(JumpType::FlipSpin)));
  rider->exceptJumpTypes.clear();
  EXPECT_FALSE(rider->IsExceptJumpType(static_cast<int>(JumpType::FlipSpin)));
}

TEST_F(AnimatorBTest, SuperJumpPicksOneOfItsTwoVariantsWhateverTheVehicle) {
  // All three tricks are excepted and both variants still come up, so the list limits only the
  // ordinary jump.
  rider->exceptJumpTypes = {JumpType::FlipBoard, JumpType::FlipSpin, JumpType::SpinBoard};
  EXPECT_EQ(JumpTypesOf(ActionType::SupperJump, 100), (std::set<int>{0, 1}));
  EXPECT_EQ(animator->GetInteger(A::hashActionType), static_cast<int>(ActionType::SupperJump));
}

TEST_F(AnimatorBTest, OtherActionsSetTheirTypeAndFireWithoutTouchingTheJump) {
  // A marker value: finding it unchanged after the loop shows that these actions leave the jump
  // type alone.
  animator->SetInteger(A::hashJumpType, 3);
  for (ActionType action : {ActionType::Boost, ActionType::Land, ActionType::Brake}) {
    rider->DoAction(action);
    EXPECT_EQ(animator->GetInteger(A::hashActionType), static_cast<int>(action));
    EXPECT_TRUE(animator->ConsumeTrigger(A::hashAction));
  }
  EXPECT_EQ(animator->GetInteger(A::hashJumpType), 3);

  // The loop consumed its last trigger, so one found set here could only come from DoBoost.
  rider->NeedBoost = false;
  rider->DoBoost();
  EXPECT_FALSE(animator->IsTriggerSet(A::hashAction));
  rider->NeedBoost = true;
  rider->DoBoost();
  EXPECT_TRUE(animator->ConsumeTrigger(A::hashAction));
  EXPECT_EQ(animator->GetInteger(A::hashActionType), static_cast<int>(ActionType::Boost));
}

TEST_F(AnimatorBTest, ChangeStateFiresOnlyOnAChangeSwitchStateAlways) {
  ASSERT_EQ(rider->CurrentState, AnimationState::Drive);
  rider->ChangeState(AnimationState::Drive);
  EXPECT_FALSE(animator->IsTriggerSet(A::hashChangeState));
  rider->SwitchState(AnimationState::Drive);
  EXPECT_TRUE(animator->ConsumeTrigger(A::hashChangeState));

  rider->ChangeState(AnimationState::Die);
  EXPECT_EQ(rider->CurrentState, AnimationState::Die);
  EXPECT_EQ(animator->GetInteger(A::hashState), 1);
  EXPECT_TRUE(animator->ConsumeTrigger(A::hashChangeState));

  // Unlike the two calls above, SetState stores the state and writes the integer without firing
  // the trigger.
  rider->SetState(AnimationState::Brake);
  EXPECT_EQ(animator->GetInteger(A::hashState), 2);
  EXPECT_FALSE(animator->IsTriggerSet(A::hashChangeState));
}

TEST_F(AnimatorBTest, SetVehicleReentersDriveOnlyWhileDriving) {
  // The rider starts in Drive, so a new vehicle type also fires the state trigger. Once he is in
  // Die the type is still written, but nothing fires and the state stays.
  rider->SetVehicle(VehicleType::Hover);
  EXPECT_EQ(animator->GetInteger(A::hashVehicleType), 1);
  EXPECT_TRUE(animator->ConsumeTrigger(A::hashChangeState));
  rider->SetState(AnimationState::Die);
  rider->SetVehicle(VehicleType::OneWheel);
  EXPECT_EQ(animator->GetInteger(A::hashVehicleType), 2);
  EXPECT_FALSE(animator->IsTriggerSet(A::hashChangeState));
  EXPECT_EQ(rider->CurrentState, AnimationState::Die);
}

TEST_F(AnimatorBTest, SmoothsEachValueAtItsOwnRateAndPassesItOn) {
  rider->SetTargetSpeed(1);
  rider->SetAngle(-1);
  rider->SetIsGrounded(false);
  EXPECT_EQ(rider->targetGroundWeight, 0.0f);
  // Each value has a distance of 1 to cover, so one frame moves it by its rate times 0.05: 0.25,
  // 0.35 and 0.5.
  rt.Frame(0.05f);
  EXPECT_FLOAT_EQ(rider->moveSpeed, 0.25f);    // 5 per second
  EXPECT_FLOAT_EQ(rider->angle, -0.35f);       // 7 per second
  EXPECT_FLOAT_EQ(rider->groundWeight, 0.5f);  // 10 per second, from grounded
  EXPECT_FLOAT_EQ(animator->GetFloat(A::hashMoveSpeed), 0.25f);
  EXPECT_FLOAT_EQ(animator->GetFloat(A::hashAngle), -0.35f);
  EXPECT_FLOAT_EQ(animator->GetFloat(A::hashGrounded), 0.5f);
  // A long frame lands on the targets instead of overshooting them.
  rt.Frame(0.3f);
  // Rate times 0.3 s comes to 1.5, 2.1 and 3, each beyond the distance left, so the step has to be
  // cut off at the target.
  EXPECT_FLOAT_EQ(rider->moveSpeed, 1.0f);
  EXPECT_FLOAT_EQ(rider->angle, -1.0f);
  EXPECT_FLOAT_EQ(rider->groundWeight, 0.0f);
}

TEST_F(AnimatorBTest, TheJKeySuperJumpsOnlyWithAKeyboard) {
  // No keyboard is present yet, so this press is ignored. It is released before the keyboard
  // appears, which makes the next press a fresh one.
  engine::Keyboard::Press(engine::Key::J);
  Frames(1);
  EXPECT_FALSE(animator->IsTriggerSet(A::hashAction));
  engine::Keyboard::Release(engine::Key::J);

  engine::Keyboard::SetPresent(true);
  engine::Keyboard::Press(engine::Key::J);
  Frames(1);
  EXPECT_TRUE(animator->ConsumeTrigger(A::hashAction));
  EXPECT_EQ(animator->GetInteger(A::hashActionType), static_cast<int>(ActionType::SupperJump));
  Frames(1);  // held, not pressed again
  EXPECT_FALSE(animator->IsTriggerSet(A::hashAction));
}

TEST_F(AnimatorBTest, WithoutAnAnimatorItSaysSoAndStillKeepsItsState) {
  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<CharacterAnimatorB>();
  EXPECT_TRUE(log.HasError({"CharacterAnimatorB", "Bare", "no Animator"}));
  // There is no Animator to write to, but the calls must still run: the state and the smoothed
  // speed live in the component's own fields.
  bare->DoAction(ActionType::Jump);
  bare->ChangeState(AnimationState::Die);
  bare->SetTargetSpeed(1);
  Frames(2);
  EXPECT_EQ(bare->CurrentState, AnimationState::Die);
  EXPECT_GT(bare->moveSpeed, 0.0f);
}

}  // namespace
