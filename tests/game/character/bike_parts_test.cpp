/*
 * Checks how the turning parts of a vehicle follow the state of the BikeModelS that lists them: a
 * frame that leans, a wheel that spins and a pedal that goes round. The fixture builds a small
 * hierarchy, and the tests write the vehicle's state fields, step frames and compare local
 * rotations. Parts get their Controller on the first frame, so the tests that drive them through
 * the vehicle run one frame before they set any state.
 */
#include <vector>

#include "character_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/character/bike_model_s.h"

namespace {

using engine::Quaternion;

// Degrees; float acos cannot tell rotations much closer than this apart.
constexpr float kTol = 0.1f;

class BikePartsTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    auto* root = engine::SceneObject::Create("Bike");
    auto* frame = engine::SceneObject::Create("Frame", root);
    // These 10 degrees about X have to survive the rotator's turning about Z, which is why the
    // expected rotations read Euler(10, 0, angle).
    frame->transform().SetLocalEulerAngles({10, 0, 0});
    rotator = frame->AddComponent<BikeRotator>();
    rotator->Axis = Vector3Axis::Z;
    rotator->rotateSpeed = 4;
    rotator->maxAngle = 20;
    rotator->idleAngle = 5;
    rotator->dieAngle = 70;
    rotator->inAirAngle = -15;
    wheel = engine::SceneObject::Create("Wheel", root)->AddComponent<BikeWheel>();
    pedal = engine::SceneObject::Create("Pedal", root)->AddComponent<BikePedal>();
    pedal->startRotation = 30;
    // Sits under the same root but stays out of the lists below, to show that control comes from
    // the lists and not from the hierarchy.
    loose = engine::SceneObject::Create("Loose", root)->AddComponent<BikeWheel>();
    bike = root->AddComponent<BikeModelS>();
    bike->rotators = {rotator};
    bike->wheels = {wheel};
    bike->pedal = pedal;
  }
  static float AngleBetween(const engine::Transform& t, Quaternion expected) {
    return Quaternion::Angle(t.localRotation(), expected);
  }

  BikeModelS* bike = nullptr;
  BikeRotator* rotator = nullptr;
  BikeWheel* wheel = nullptr;
  BikeWheel* loose = nullptr;
  BikePedal* pedal = nullptr;
};

TEST_F(BikePartsTest, OnItsFirstFrameTheVehicleControlsTheListedPartsAndByDefaultNothingTurns) {
  EXPECT_FALSE(wheel->Controller);
  Frames(120);
  EXPECT_EQ(rotator->Controller.Get(), bike);
  EXPECT_EQ(wheel->Controller.Get(), bike);
  EXPECT_EQ(pedal->Controller.Get(), bike);
  EXPECT_FALSE(loose->Controller);
  // Nothing drives the inputs: the wheel stands, the crank rests at idle, the frame at its idle angle.
  EXPECT_LT(AngleBetween(wheel->transform(), Quaternion::Identity()), kTol);
  EXPECT_LT(AngleBetween(pedal->transform(), Quaternion::Euler(-90, 0, 0)), kTol);
  EXPECT_NEAR(rotator->currentAngle, 5, 0.1f);
  EXPECT_LT(AngleBetween(rotator->transform(), Quaternion::Euler(10, 0, rotator->currentAngle)), kTol);
}

TEST_F(BikePartsTest, TheRotatorHeadsForTheAngleOfTheVehiclesState) {
  Frames(1);
  // With maxAngle 20 this weight gives the 10 degrees of the lean cases.
  bike->AngleWeight = 0.5f;
  struct Case {
    bool alive, grounded, moving, customAir, reverse;
    float target;
  };
  const std::vector<Case> cases = {
      {false, true, true, true, false, 70},    // dead wins over everything
      {true, false, true, true, false, -15},   // in the air, with its own angle
      {true, false, true, false, false, -10},  // in the air without one: the lean
      {true, true, true, true, false, -10},    // AngleWeight x maxAngle, negated
      {true, true, true, false, true, 10},     // ... unless reverse
      {true, true, false, false, false, 5},    // standing: idle
  };
  for (const Case& c : cases) {
    bike->IsAlive = c.alive;
    bike->IsGrounded = c.grounded;
    bike->IsMoving = c.moving;
    rotator->customAirAngle = c.customAir;
    rotator->reverse = c.reverse;
    // Starting each case from zero makes the step easy to predict: 0.05 s at 4 per second covers
    // 0.2 of the way, so a target of 70 gives 14 and a target of -15 gives -3.
    rotator->SetAngle(0);
    EXPECT_FLOAT_EQ(rotator->EffectiveTarget(), c.target);
    rt.Frame(0.05f);  // a fifth of the way at 4 per second
    EXPECT_NEAR(rotator->currentAngle, c.target * 0.2f, 1e-4f);
    EXPECT_LT(AngleBetween(rotator->transform(), Quaternion::Euler(10, 0, c.target * 0.2f)), kTol);
  }
  // The last case left the rotator at 1. It stands at the idle angle 5 without another frame, so
  // the reset snaps instead of easing.
  bike->ResetStates();
  EXPECT_FLOAT_EQ(rotator->currentAngle, 5);
}

TEST_F(BikePartsTest, ARotatorAtRestStillPutsBackARotationWrittenOverItsOwn) {
  Frames(1);
  bike->IsMoving = false;
  // Long enough for the easing to stop changing the float at all. The exact comparison below
  // confirms that, so the later write can't be mistaken for ordinary movement.
  Frames(1000);
  const float angle = rotator->currentAngle;
  const Quaternion settled = rotator->transform().localRotation();
  EXPECT_LT(AngleBetween(rotator->transform(), Quaternion::Euler(10, 0, 5)), kTol);
  Frames(1);
  ASSERT_EQ(rotator->currentAngle, angle) << "still turning";
  rotator->transform().SetLocalRotation(Quaternion::Identity());
  Frames(1);
  EXPECT_EQ(rotator->transform().localRotation(), settled);
}

TEST_F(BikePartsTest, TheWheelTurnsAtItsShareOfTopSpeedAndResetsToItsOriginalAngle) {
  Frames(1);
  // Half of top speed is 500 degrees per second, which makes 10 degrees in a 0.02 s frame.
  bike->SpeedPercent = 0.5f;
  rt.Frame(0.02f);
  EXPECT_FLOAT_EQ(wheel->speed, 500);
  EXPECT_LT(AngleBetween(wheel->transform(), Quaternion::Euler(-10, 0, 0)), kTol);  // reverse by default
  wheel->reverse = false;
  // The wheel stands at -10, so two forward frames of 10 degrees bring it to 10.
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_LT(AngleBetween(wheel->transform(), Quaternion::Euler(10, 0, 0)), kTol);
  wheel->originalRotation = 30;
  wheel->ResetRotation();
  EXPECT_LT(AngleBetween(wheel->transform(), Quaternion::Euler(30, 0, 0)), kTol);
}

TEST_F(BikePartsTest, ThePedalFollowsItsCrankWhileMovingAndSettlesAtIdleStanding) {
  Frames(1);
  // Puts both the crank and the visible pedal at startRotation at once, a known start for the step
  // below.
  pedal->ResetRotation();
  EXPECT_FLOAT_EQ(pedal->rotation, 30);
  EXPECT_LT(AngleBetween(pedal->transform(), Quaternion::Euler(30, 0, 0)), kTol);

  bike->IsMoving = true;
  rt.Frame(0.02f);  // the crank turns 9 degrees back, the pedal goes 0.3 of the way after it
  EXPECT_FLOAT_EQ(pedal->rotation, 21);
  // 27.3 degrees: the visible pedal lags behind the crank, which is already at 21.
  EXPECT_LT(AngleBetween(pedal->transform(), Quaternion::Euler(30 - 0.3f * 9, 0, 0)), kTol);

  bike->IsMoving = false;
  Frames(60);
  EXPECT_LT(AngleBetween(pedal->transform(), Quaternion::Euler(-90, 0, 0)), kTol);
  EXPECT_LT(pedal->rotation, 0.0f);  // the crank itself runs on

  // Called on the vehicle, it reaches the listed pedal and puts its crank back at startRotation.
  bike->StartCycling();
  EXPECT_FLOAT_EQ(pedal->rotation, 30);
}

}  // namespace
