// The rider's procedural pose: each trick turns the rig the way it should halfway through and gives it
// back upright, the lean follows the turn, a dead rider slumps, and the component plays what the
// animator fires on a model built like the skin templates.
#include "game/character/character_pose_b.h"

#include <string>
#include <vector>

#include "character_fixture.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "game/character/axis_turn.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/character_model_s.h"
#include "game/character/rider_pose.h"
#include "kodo/common/animation_event_trigger.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using A = CharacterAnimatorB;

// For the components of unit vectors this is about 0.06 degrees; it also serves for offsets.
constexpr float kTol = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, float tol, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Sets only the trick and leaves the other inputs at their defaults, so the resulting pose shows
// the trick alone.
RiderPoseInput Trick(ActionType type, int variant, float elapsed) {
  RiderPoseInput in;
  in.trick = {type, variant, elapsed};
  return in;
}

TEST(RiderPoseTest, EachJumpTypeTurnsTheRigItsOwnWayHalfwayAndEndsUpright) {
  const RiderPoseSettings s;
  struct Case {
    const char* name;
    ActionType type;
    int variant;
    Vector3 up, forward;  // where the rig's up and forward point at half time
  };
  // At half time a full turn is half done. Up and forward both reversed is a half turn about X
  // (FlipBoard); forward alone reversed is one about Y (SpinBoard). Both together reverse up and
  // bring forward back to where it was, which is FlipSpin.
  const Case cases[] = {
      {"plain jump", ActionType::Jump, 0, Vector3::Up(), Vector3::Forward()},
      {"FlipBoard", ActionType::Jump, 1, Vector3::Down(), Vector3::Back()},
      {"FlipSpin", ActionType::Jump, 2, Vector3::Down(), Vector3::Forward()},
      {"SpinBoard", ActionType::Jump, 3, Vector3::Up(), Vector3::Back()},
      {"super jump", ActionType::SupperJump, 0, Vector3::Up(), Vector3::Forward()},
      {"spinning super jump", ActionType::SupperJump, 1, Vector3::Up(), Vector3::Back()},
  };
  for (const Case& c : cases) {
    const float d = RiderActionDuration({c.type, c.variant, 0}, s);
    // With a duration of zero the samples at a quarter, half and the end would all fall on the
    // same moment.
    ASSERT_GT(d, 0) << c.name;
    const RiderPose mid = ComputeRiderPose(Trick(c.type, c.variant, d / 2), s);
    ExpectNear(mid.trick * Vector3::Up(), c.up, kTol, std::string(c.name) + " up");
    ExpectNear(mid.trick * Vector3::Forward(), c.forward, kTol, std::string(c.name) + " forward");
    // A quarter in, a flip is a quarter turn at most: it eases out of the take-off.
    const RiderPose quarter = ComputeRiderPose(Trick(c.type, c.variant, d / 4), s);
    // A dot product of zero means a tilt of 90 degrees, so staying above it, within the tolerance,
    // means at most a quarter turn.
    EXPECT_GT(Vector3::Dot(quarter.trick * Vector3::Up(), Vector3::Up()), -kTol) << c.name;
    const RiderPose end = ComputeRiderPose(Trick(c.type, c.variant, d), s);
    EXPECT_LT(Quaternion::Angle(end.trick, Quaternion::Identity()), 0.5f) << c.name;
  }
  // The super jump throws the arms up; a trick tucks the body in.
  const float superMid = s.superJumpDuration / 2;
  // Both offsets peak at half time, where they equal the full value from the settings.
  EXPECT_NEAR(ComputeRiderPose(Trick(ActionType::SupperJump, 0, superMid), s).leftHandOffset.y,
              s.armsUpHeight, kTol);
  EXPECT_NEAR(ComputeRiderPose(Trick(ActionType::Jump, 1, s.jumpDuration / 2), s).bodyOffset.y, -s.tuckDepth,
              kTol);
}

TEST(RiderPoseTest, TheBodyLeansIntoTheTurnUnlessDead) {
  const RiderPoseSettings s;
  struct Case {
    float angle, dieWeight;
    int side;  // sign of the body top's x
  };
  // A positive angle leans the body towards +x. The last case has full angle and full dieWeight,
  // and its side 0 stands for no sideways lean at all.
  for (const Case c : {Case{1, 0, 1}, Case{-1, 0, -1}, Case{0.5f, 0, 1}, Case{1, 1, 0}}) {
    RiderPoseInput in;
    in.angle = c.angle;
    in.dieWeight = c.dieWeight;
    const float x = (ComputeRiderPose(in, s).bodyRotation * Vector3::Up()).x;
    if (c.side == 0) {
      EXPECT_NEAR(x, 0, kTol) << c.angle;
    } else {
      // Multiplying by the side lets one check serve both directions: a lean to -0.3 with side -1
      // becomes 0.3.
      EXPECT_GT(x * static_cast<float>(c.side), 0.1f) << "angle " << c.angle;
    }
  }
}

TEST(RiderPoseTest, ADeadRiderSlumpsForwardAndALandingCrouches) {
  const RiderPoseSettings s;
  RiderPoseInput in;
  in.dieWeight = 1;
  // Speed and pedal phase would make a living rider bob and swing his legs. They are set here to
  // show that a full dieWeight removes both and leaves only the slump.
  in.moveSpeed = 1;
  in.pedalPhase = 1;
  const RiderPose dead = ComputeRiderPose(in, s);
  const Vector3 up = dead.bodyRotation * Vector3::Up();
  EXPECT_GT(up.z, 0.8f);                               // the chest over the front of the vehicle
  EXPECT_NEAR(dead.bodyOffset.y, -s.slumpDrop, kTol);  // no pedalling bob on top
  EXPECT_LT(dead.leftHandOffset.y, -0.2f);
  EXPECT_LT(Quaternion::Angle(dead.leftLegRotation, Quaternion::Identity()), 0.1f);  // legs hang still

  RiderPoseInput landing;
  // A landing comes in as an impulse, not as a trick, and its crouch is deepest halfway through
  // its duration.
  landing.impulse = {ActionType::Land, 0, s.landDuration / 2};
  EXPECT_NEAR(ComputeRiderPose(landing, s).bodyOffset.y, -s.crouchDepth, kTol);
  RiderPoseInput braking;
  braking.brakeWeight = 1;
  EXPECT_LT((ComputeRiderPose(braking, s).bodyRotation * Vector3::Up()).z, -0.2f);  // leaning back
}

TEST(RiderPoseTest, OnABoardTheRiderStandsWithArmsOutAndNoPedalling) {
  const RiderPoseSettings s;
  RiderPoseInput in;
  in.moveSpeed = 1;
  in.pedalPhase = engine::mathf::kPi / 2;  // the legs' widest swing on a bike
  in.angle = 1;
  const RiderPose bike = ComputeRiderPose(in, s);
  // The same input is used again with only this value changed, so each difference checked below
  // comes from standing.
  in.standing = 1;
  const RiderPose board = ComputeRiderPose(in, s);
  // At the widest swing the leg reaches legSwing degrees; one degree is left as a margin.
  EXPECT_GT(Quaternion::Angle(bike.leftLegRotation, Quaternion::Identity()), s.legSwing - 1);
  EXPECT_LT(Quaternion::Angle(board.leftLegRotation, Quaternion::Identity()), 0.1f);
  // Hands off the bars, out to their own side and down.
  EXPECT_LT(board.leftHandOffset.x, -0.05f);
  EXPECT_GT(board.rightHandOffset.x, 0.05f);
  EXPECT_LT(board.rightHandOffset.y, -0.1f);
  // Carving: a deeper lean than on a bike.
  EXPECT_GT((board.bodyRotation * Vector3::Up()).x, (bike.bodyRotation * Vector3::Up()).x + 0.05f);
}

// A rider built like the skin templates, with the pose component playing his animator.
class CharacterPoseBTest : public CharacterTest {
 protected:
  // Bundles the parts of one rider, so that a test can drive two riders at once with the same
  // inputs.
  struct Rig {
    engine::SceneObject* model = nullptr;
    engine::Animator* animator = nullptr;
    CharacterAnimatorB* rider = nullptr;
    CharacterPoseB* pose = nullptr;
  };
  static Rig MakeRider(const char* name) {
    Rig r;
    r.model = engine::SceneObject::Create(name);
    // The bones have to exist before CharacterPoseB is added: it has already found the body and
    // the vehicle parent when SetUp ends, before any frame has run.
    auto* bodyObject = engine::SceneObject::Create("Body", r.model);
    bodyObject->transform().SetLocalPosition({0, 0.5f, 0});
    engine::SceneObject::Create("Head", bodyObject)->transform().SetLocalPosition({0, 0.46f, 0});
    engine::SceneObject::Create("LeftHand", bodyObject)->transform().SetLocalPosition({-0.25f, 0.2f, 0.35f});
    engine::SceneObject::Create("RightHand", bodyObject)->transform().SetLocalPosition({0.25f, 0.2f, 0.35f});
    // There is no RightArm and no RightLeg in this rig, and the first test below still expects an
    // empty log, so a missing limb is accepted silently.
    engine::SceneObject::Create("LeftArm", bodyObject)->transform().SetLocalPosition({-0.2f, 0.18f, 0});
    engine::SceneObject::Create("LeftLeg", r.model)->transform().SetLocalPosition({-0.11f, 0, 0});
    engine::SceneObject::Create("VehicleParent", r.model);
    r.animator = r.model->AddComponent<engine::Animator>();
    r.model->AddComponent<KodoExtension::AnimationEventTrigger>();
    r.rider = r.model->AddComponent<CharacterAnimatorB>();
    r.pose = r.model->AddComponent<CharacterPoseB>();
    // One second makes frame counts easy to read: 30 frames of 1/60 s are half of the trick.
    r.pose->settings.jumpDuration = 1;
    return r;
  }
  // Writes the Animator's parameters directly instead of calling DoAction, so the jump type is
  // fixed and not drawn at random. Both integers have to be in place by the frame that consumes
  // the trigger.
  static void Fire(const Rig& r, ActionType type, int jumpType) {
    r.animator->SetInteger(A::hashActionType, static_cast<int>(type));
    r.animator->SetInteger(A::hashJumpType, jumpType);
    r.animator->SetTrigger(A::hashAction);
  }
  void SetUp() override {
    CharacterTest::SetUp();
    const Rig r = MakeRider("Rider");
    model = r.model;
    animator = r.animator;
    rider = r.rider;
    pose = r.pose;
  }
  // Paths start below the model, as in Body/Head. The result of Find is dereferenced unchecked, so
  // the path must name an object that MakeRider creates.
  engine::Transform& Bone(const char* path) { return *model->transform().Find(path); }
  void Fire(ActionType type, int jumpType) { Fire({model, animator, rider, pose}, type, jumpType); }

  engine::SceneObject* model = nullptr;
  engine::Animator* animator = nullptr;
  CharacterAnimatorB* rider = nullptr;
  CharacterPoseB* pose = nullptr;
};

TEST_F(CharacterPoseBTest, AFlipTurnsRiderAndVehicleOverAndGivesThemBackAtRest) {
  EXPECT_EQ(pose->body.Get(), &Bone("Body"));
  EXPECT_EQ(pose->vehicle.Get(), &Bone("VehicleParent"));
  EXPECT_TRUE(log.Empty());
  // A world position, so that a leftover of either the body's turn or its offset would show in the
  // head.
  const Vector3 headAtRest = Bone("Body/Head").position();

  Fire(ActionType::Jump, 1);  // FlipBoard
  Frames(1);
  EXPECT_FALSE(animator->IsTriggerSet(A::hashAction));  // played, so consumed
  Frames(30);                                           // half a second into a one-second trick
  EXPECT_LT(Bone("Body").up().y, -0.9f);                // upside down, tucked a little
  ExpectNear(Bone("VehicleParent").up(), Vector3::Down(), 0.05f, "vehicle");
  ExpectNear(Bone("LeftLeg").up(), Vector3::Down(), 0.05f, "leg");  // the legs stay on the vehicle
  // With the 30 before, 70 frames have passed since the trick began, ten more than its 60, so it
  // is over.
  Frames(40);
  ExpectNear(Bone("Body/Head").position(), headAtRest, 1e-3f, "head after the trick");
  EXPECT_LT(Quaternion::Angle(Bone("VehicleParent").rotation(), Quaternion::Identity()), 0.1f);
}

TEST_F(CharacterPoseBTest, DeathSlumpsTheRiderAndReviveSitsHimUpAgain) {
  const Vector3 headAtRest = Bone("Body/Head").position();
  // Death reaches the pose through the rider's state and not through an action. The slump is
  // measured at the head, which has to move forward along z and down along y.
  rider->ChangeState(AnimationState::Die);
  Frames(60);
  const Vector3 slumped = Bone("Body/Head").position();
  EXPECT_GT(slumped.z - headAtRest.z, 0.3f);
  EXPECT_LT(slumped.y - headAtRest.y, -0.3f);
  rider->ChangeState(AnimationState::Drive);
  Frames(90);
  ExpectNear(Bone("Body/Head").position(), headAtRest, 0.01f, "head after revive");
}

TEST_F(CharacterPoseBTest, OnASuperJumpTheArmsReachUpAfterTheHands) {
  Fire(ActionType::SupperJump, 0);
  // One frame takes up the trigger, and 30 more of 1/60 s bring the jump to its middle.
  Frames(1 + 30);  // halfway
  const engine::Transform& hand = Bone("Body/LeftHand");
  const engine::Transform& arm = Bone("Body/LeftArm");
  // 0.2 is the hand's rest height from MakeRider; taking it away leaves the offset alone.
  EXPECT_NEAR(hand.localPosition().y - 0.2f, pose->settings.armsUpHeight, 0.01f);  // in the body's space
  const Vector3 reach = hand.position() - arm.position();
  ExpectNear(arm.forward(), reach.Normalized(), 1e-3f, "arm direction");
  // The arm is a single piece that points its z axis at the hand and stretches along it. Its rest
  // length is the distance between the rest positions of hand and arm, about 0.354, so a reach of
  // 0.531 would give a z scale of 1.5.
  const float restReach = (Vector3{-0.25f, 0.2f, 0.35f} - Vector3{-0.2f, 0.18f, 0}).Magnitude();
  EXPECT_NEAR(arm.localScale().z, reach.Magnitude() / restReach, 1e-3f);
}

TEST_F(CharacterPoseBTest, TurningRightLeansTheRiderRight) {
  // Sets only the target; the frames that follow let the smoothed angle come up to it.
  rider->SetAngle(1);
  Frames(60);
  EXPECT_GT(Bone("Body").up().x, 0.2f);
}

// Two riders given the same inputs, one of them out of the camera's sight for a while: back in view,
// every bone of his stands exactly (to the bit) where the other's, posed all along, does.
TEST_F(CharacterPoseBTest, ARiderBackInSightIsPosedAsIfHeHadBeenPosedAllAlong) {
  const Rig seen{model, animator, rider, pose};
  const Rig away = MakeRider("Away");
  engine::SceneObject* eye = engine::SceneObject::Create("Eye");
  eye->SetTag(engine::Camera::kMainCameraTag);
  eye->AddComponent<engine::Camera>();
  eye->transform().SetPosition({0, 1, -10});         // looking along +z at the second rider
  seen.model->transform().SetPosition({0, 0, -10});  // at the eye: seen whichever way it looks
  const char* bones[] = {"Body",         "Body/Head", "Body/LeftHand", "Body/RightHand",
                         "Body/LeftArm", "LeftLeg",   "VehicleParent"};
  // Compares local values, since the two riders stand in different places, and does so without
  // tolerance, so that even a tiny drift from skipped frames shows. The quaternions are compared
  // by component, because q and -q are the same rotation but not the same numbers.
  auto same = [&](const char* when) {
    for (const char* path : bones) {
      const engine::Transform& a = *seen.model->transform().Find(path);
      const engine::Transform& b = *away.model->transform().Find(path);
      EXPECT_TRUE(a.localPosition() == b.localPosition()) << path << " " << when;
      EXPECT_TRUE(a.localScale() == b.localScale()) << path << " " << when;
      const Quaternion qa = a.localRotation(), qb = b.localRotation();
      EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w) << path << " " << when;
    }
  };
  for (const Rig* r : {&seen, &away}) r->rider->SetAngle(0.6f);
  Frames(20);
  ASSERT_TRUE(seen.pose->posed() && away.pose->posed());
  same("both in view");
  // Put 290 m behind the eye: posed on the tick he was put there (the camera may cut to him), not after.
  away.model->transform().SetPosition({0, 0, -300});
  Frames(1);
  EXPECT_TRUE(away.pose->posed());

  struct Leg {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; they take the
    // Rig, so both riders get identical inputs.
    void (*inputs)(const Rig&);
    int frames;
  };
  // The legs run one after another on the same two riders, so each begins in the state the one
  // before left behind: the flip first, then death, then the revive with the turn reversed.
  const Leg legs[] = {
      {"a flip starting out of sight", [](const Rig& r) { Fire(r, ActionType::SupperJump, 1); }, 25},
      {"dying out of sight", [](const Rig& r) { r.rider->ChangeState(AnimationState::Die); }, 15},
      {"revived and turning the other way out of sight",
       [](const Rig& r) {
         r.rider->ChangeState(AnimationState::Drive);
         r.rider->SetAngle(-1);
       },
       40},
  };
  for (const Leg& leg : legs) {
    eye->transform().SetRotation(Quaternion::Identity());  // away from him
    // Given before the first frame out of sight. The unseen rider must still take up the trigger
    // and advance his clocks and weights on frames that leave his bones alone, or the comparison
    // on his return would fail.
    leg.inputs(seen);
    leg.inputs(away);
    Frames(1);
    EXPECT_TRUE(seen.pose->posed()) << leg.what;
    EXPECT_FALSE(away.pose->posed()) << leg.what;
    // Taken after the first unposed frame. If it is still exactly equal after all the frames of
    // the leg, no pose was written to the head in between.
    const Vector3 head = away.model->transform().Find("Body/Head")->localPosition();
    Frames(leg.frames);
    EXPECT_TRUE(away.model->transform().Find("Body/Head")->localPosition() == head)
        << leg.what << ": out of sight, the bones stay";
    eye->transform().SetRotation(axis_turn::Y(180));  // towards him
    // A single frame in view has to bring the whole pose up to date, with no easing from the old
    // one.
    Frames(1);
    EXPECT_TRUE(away.pose->posed()) << leg.what;
    same(leg.what);
  }
}

using PoseTemplatesTest = CharacterTest;

TEST_F(PoseTemplatesTest, EverySkinIsPosedWithAllItsBonesAndStandsOnABoard) {
  auto* root = engine::SceneObject::Create("Player");
  auto* graphic = root->AddComponent<CharacterGraphicS>();
  for (const char* skin : {"arctic_scout", "cyber_punk", "desert_nomad", "lava_knight", "neon_ninja",
                           "sky_pirate", "street_runner"}) {
    SCOPED_TRACE(skin);
    graphic->ChangeModel(Skin(skin));
    // From the second skin on, the graphic still holds the hover board of the previous round, so
    // the bike has to be chosen again.
    graphic->ChangeVehicle(Vehicle("city_bike"));
    CharacterPoseB* pose = graphic->Character()->GetComponent<CharacterPoseB>();
    ASSERT_NE(pose, nullptr);
    // All nine bones are required of the real templates, including the right arm and right leg
    // that the hand-made rig goes without.
    for (const auto* bone : {&pose->body, &pose->head, &pose->leftHand, &pose->rightHand, &pose->leftArm,
                             &pose->rightArm, &pose->leftLeg, &pose->rightLeg, &pose->vehicle}) {
      EXPECT_TRUE(*bone);
    }
    Frames(1);
    EXPECT_EQ(pose->input().standing, 0);
    graphic->ChangeVehicle(Vehicle("hover_board"));
    Frames(1);
    // Exactly 1 after one frame: the change from sitting to standing is a switch in the input and
    // is not eased.
    EXPECT_EQ(pose->input().standing, 1);
  }
  EXPECT_TRUE(log.Empty());
}

TEST(AxisTurnTest, EachIsTheEulerTurnItReplacesToTheLastBit) {
  auto expectSame = [](Quaternion a, Quaternion b, const std::string& what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
    EXPECT_EQ(a.w, b.w) << what;
  };
  // Covers zero, a tiny angle, negative ones, a half turn and more than two full turns, where
  // wrapping the angle first could round differently.
  for (float a : {0.0f, 1e-3f, -7.5f, 22.0f, 65.0f, -180.0f, 359.9f, 720.25f}) {
    for (float b : {0.0f, -14.0f, 33.3f}) {
      const std::string what = std::to_string(a) + ", " + std::to_string(b);
      expectSame(axis_turn::X(a), Quaternion::Euler(a, 0, 0), "x " + what);
      expectSame(axis_turn::Y(a), Quaternion::Euler(0, a, 0), "y " + what);
      expectSame(axis_turn::Z(a), Quaternion::Euler(0, 0, a), "z " + what);
      // The rider's body (pitch and roll) and head (pitch and look).
      expectSame(axis_turn::X(a) * axis_turn::Z(b), Quaternion::Euler(a, 0, b), "body " + what);
      // Euler(x, y, z) composes as Y * X * Z, so a zero angle simply drops its factor. The order
      // of the two that remain matters: swapping them gives a different rotation.
      expectSame(axis_turn::Y(b) * axis_turn::X(a), Quaternion::Euler(a, b, 0), "head " + what);
    }
  }
}

}  // namespace
