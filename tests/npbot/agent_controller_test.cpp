// The bot's legs: scripted link jumps, destinations, speed boosts, priorities and facing.
#include <algorithm>
#include <cmath>

#include "npbot/npbot_fixture.h"

namespace npbot_test {
namespace {

using NPBot::AgentController;

class AgentControllerTest : public NpbotFixture {
 protected:
  // A bot body with an agent (links crossed by hand) and a controller, as the template authors them.
  AgentController* Body(Vector3 at) {
    SceneObject* o = SceneObject::Create("Body");
    o->transform().SetPosition(at);
    agent = o->AddComponent<engine::NavMeshAgent>();
    agent->autoTraverseOffMeshLink = false;
    agent->radius = 0.4f;
    agent->angularSpeed = 720;
    auto* c = o->AddComponent<AgentController>();
    c->baseAcceleration = 5;
    c->baseAngularSpeed = 90;
    c->baseJumpTime = 0.1f;
    c->minJumpTime = 0.4f;
    c->jumpForce = 1.5f;
    c->jumpLookSpeed = 8;
    c->maxBoostSpeed = 5;
    c->timeBoostSpeed = 3;
    c->SetSpeed(5);
    return c;
  }
  Vector3 position(const AgentController* c) const { return c->transform().position(); }

  engine::NavMeshAgent* agent = nullptr;
};

TEST_F(AgentControllerTest, JumpDurationFollowsDistanceAndShrinksWithABoost) {
  struct Case {
    float distance;
    bool boosted;  // the boost doubles the agent speed (5 + 5)
    float seconds;
  };
  const Case cases[] = {{3, false, 0.4f}, {6, false, 0.6f}, {3, true, 0.2f}, {6, true, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + (c.boosted ? " m boosted" : " m"));
    AgentController* controller = Body({0, 0, 0});
    // Off the mesh, so only the jump moves the body; it already faces the far end.
    controller->Active(false);
    if (c.boosted) controller->Boost();
    const double start = engine::Time::time();
    double landed = -1;
    controller->Jump({0, 0, c.distance}, nullptr, [&] { landed = engine::Time::time(); });
    ASSERT_TRUE(FramesUntil([&] { return landed >= 0; }, 120));
    EXPECT_NEAR(landed - start, c.seconds, kStep + 1e-4);
    EXPECT_NEAR(position(controller).z, c.distance, 1e-3);
    SceneObject::Destroy(&controller->sceneObject());
    Frames(1);
  }
}

TEST_F(AgentControllerTest, BonusForceRaisesTheArcAndIsAnnounced) {
  AgentController* controller = Body({0, 0, 0});
  controller->Active(false);
  SceneObject* link = SceneObject::Create("Link");
  link->AddComponent<NPBot::OffMeshLinkExtension>()->BonusForce = 2;
  std::vector<float> starts;
  int finishes = 0;
  bool finishedBeforeLanding = false;
  controller->OnStartJump.Subscribe([&](float bonus) { starts.push_back(bonus); });
  bool done = false;
  controller->OnFinishJump.Subscribe([&] {
    ++finishes;
    finishedBeforeLanding = !done;
  });
  controller->Jump({0, 0, 6}, link, [&] { done = true; });
  float peak = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        peak = std::max(peak, position(controller).y);
        return done;
      },
      120));
  EXPECT_EQ(starts, std::vector<float>{2});
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(finishedBeforeLanding) << "the finish callback runs before OnFinishJump";
  EXPECT_NEAR(peak, 1.5f + 2, 0.02f);
  EXPECT_FALSE(controller->isJumping());
}

TEST_F(AgentControllerTest, TurnsTowardTheFarEndBeforeTakingOff) {
  AgentController* controller = Body({0, 0, 0});
  controller->Active(false);
  // Facing away: the body turns first and stays put meanwhile.
  controller->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
  int started = 0;
  controller->OnStartJump.Subscribe([&](float) { ++started; });
  bool done = false;
  controller->Jump({0, 0, 4}, nullptr, [&] { done = true; });
  EXPECT_TRUE(controller->isJumping());
  Frames(3);
  EXPECT_EQ(started, 0);
  EXPECT_NEAR(position(controller).z, 0, 1e-4);
  ASSERT_TRUE(FramesUntil([&] { return started == 1; }, 120));
  EXPECT_LT(engine::Quaternion::Angle(controller->transform().rotation(), engine::Quaternion::Identity()),
            20.0f);
  ASSERT_TRUE(FramesUntil([&] { return done; }, 120));
}

// A link taken from the last one's finish: the first jump's end must not end the second, which has
// still to turn toward its far end before taking off.
TEST_F(AgentControllerTest, AJumpChainedFromTheLastOnesFinishTurnsAndTakesOff) {
  AgentController* controller = Body({0, 0, 0});
  controller->Active(false);
  int started = 0;
  controller->OnStartJump.Subscribe([&](float) { ++started; });
  bool secondDone = false;
  controller->Jump({0, 0, 4}, nullptr, [&] {
    controller->Jump({4, 0, 4}, nullptr, [&] { secondDone = true; });
  });
  ASSERT_TRUE(FramesUntil([&] { return position(controller).z > 3.999f; }, 120));
  EXPECT_TRUE(controller->isJumping());
  ASSERT_TRUE(FramesUntil([&] { return secondDone; }, 240)) << "the chained jump never took off";
  EXPECT_EQ(started, 2);
  EXPECT_NEAR(position(controller).x, 4, 1e-3);
  EXPECT_FALSE(controller->isJumping());
}

// Two platforms with a 3 m gap and a link over it: the bot takes the link by its own jump (an arc above
// the platforms), not by the crowd's flat traversal, and walks on from the far end.
TEST_F(AgentControllerTest, CrossesALinkByItsOwnJumpAndWalksOn) {
  Platform("Near", -2, 2, 0, 10, 0);
  Platform("Far", -2, 2, 13, 23, 0);
  Link({0, 0, 9}, {0, 0, 14}, 0);
  BuildNavigation();
  AgentController* controller = Body({0, 0, 2});
  int starts = 0, finishes = 0;
  controller->OnStartJump.Subscribe([&](float) { ++starts; });
  controller->OnFinishJump.Subscribe([&] { ++finishes; });
  controller->SetDestination({0, 0, 20});
  float peak = 0;
  bool refused = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        peak = std::max(peak, position(controller).y);
        if (controller->isDoingOffMeshLink() && !refused) {
          // Destinations are refused while the link is crossed.
          controller->SetDestination({0, 0, 3});
          refused = controller->targetDestination == Vector3{0, 0, 20};
        }
        return Vector3::Distance(position(controller), {0, 0, 20}) < 0.3f;
      },
      900));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(refused);
  EXPECT_GT(peak, 1.2f) << "the crowd's own traversal stays on the ground line";
  EXPECT_FALSE(controller->isDoingOffMeshLink());
  EXPECT_TRUE(agent->updateRotation);
}

TEST_F(AgentControllerTest, BoostsDoNotStackAndEndOnRealTime) {
  Platform("Ground", -5, 5, -5, 5, 0);
  BuildNavigation();
  AgentController* controller = Body({0, 0, 0});
  controller->Boost();
  EXPECT_FLOAT_EQ(controller->MaxSpeed(), 10);
  EXPECT_FLOAT_EQ(agent->acceleration, 50);
  Frames(60);
  controller->Boost();  // restarts the 3 s timer, same boosted speed
  EXPECT_FLOAT_EQ(controller->MaxSpeed(), 10);
  // The time scale does not stretch it.
  engine::Time::SetTimeScale(0.5f);
  Frames(170);  // 3.83 s after the first boost
  EXPECT_FLOAT_EQ(controller->MaxSpeed(), 10);
  Frames(12);  // 4.03 s
  engine::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(controller->MaxSpeed(), 5);
  // Acceleration keeps its boosted value until the next SetSpeed.
  EXPECT_FLOAT_EQ(agent->acceleration, 50);
  controller->SetSpeed(5);
  EXPECT_FLOAT_EQ(agent->acceleration, 25);
}

TEST_F(AgentControllerTest, SpeedChangesDuringThePostLinkPeriodLeaveTheAccelerationAlone) {
  Platform("Near", -2, 2, 0, 10, 0);
  Platform("Far", -2, 2, 13, 23, 0);
  Link({0, 0, 9}, {0, 0, 14}, 0);
  BuildNavigation();
  AgentController* controller = Body({0, 0, 2});
  controller->changeAccelAfterOffMeshLink = true;
  controller->accelAfterOffMeshLink = 3;
  controller->timeChangeAccel = 1;
  controller->SetDestination({0, 0, 20});
  ASSERT_TRUE(FramesUntil([&] { return controller->isCheatingAcceleration; }, 900));
  EXPECT_FLOAT_EQ(agent->acceleration, 3);
  controller->SetSpeed(6);
  EXPECT_FLOAT_EQ(agent->speed, 6);
  EXPECT_FLOAT_EQ(agent->angularSpeed, 6 * 90);
  EXPECT_FLOAT_EQ(agent->acceleration, 3);
  ASSERT_TRUE(FramesUntil([&] { return !controller->isCheatingAcceleration; }, 70));
  EXPECT_FLOAT_EQ(agent->acceleration, 30);
}

TEST_F(AgentControllerTest, PriorityIsFiftyPlusTheGivenValue) {
  AgentController* controller = Body({0, 0, 0});
  for (int p : {0, 4}) {
    controller->SetPriority(p);
    EXPECT_EQ(agent->avoidancePriority, 50 + p);
  }
}

TEST_F(AgentControllerTest, FacesTheNextCornerOnlyWhenItIsFarEnough) {
  AgentController* controller = Body({0, 0, 0});
  controller->Active(false);
  const engine::Quaternion current = engine::Quaternion::Euler(0, 30, 0);
  controller->transform().SetRotation(current);
  struct Case {
    std::vector<Vector3> corners;
    float expectedYaw;
  };
  const Case cases[] = {
      {{{0, 0, 0}}, 30},                 // one corner: the body's own rotation
      {{{0, 0, 0}, {0.4f, 0, 0}}, 30},   // 0.16 m² away: too close to turn for
      {{{0, 0, 0}, {0.46f, 0, 0}}, 90},  // just beyond 0.2 m²: toward it, level
      {{{0, 0, 0}, {0, 5, -3}}, 180},    // height is ignored
  };
  for (const Case& c : cases) {
    controller->corner = c.corners;
    const float yaw = controller->GetTargetLook().EulerAngles().y;
    EXPECT_NEAR(std::fmod(yaw + 360, 360), c.expectedYaw, 0.1f) << c.corners.size();
  }
}

TEST_F(AgentControllerTest, StopJumpAbandonsTheJumpWithoutItsCallbacks) {
  AgentController* controller = Body({0, 0, 0});
  controller->Active(false);
  int finished = 0;
  controller->OnFinishJump.Subscribe([&] { ++finished; });
  bool done = false;
  controller->Jump({0, 0, 6}, nullptr, [&] { done = true; });
  Frames(10);
  const Vector3 stopped = position(controller);
  controller->StopJump();
  Frames(60);
  EXPECT_FALSE(done);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(controller->isJumping());
  EXPECT_EQ(position(controller), stopped);
}

TEST_F(AgentControllerTest, AFailedPathLeavesTheAgentStanding) {
  Platform("Ground", -5, 5, -5, 30, 0);
  BuildNavigation();
  AgentController* controller = Body({0, 0, 0});
  controller->SetDestination({0, 0, 25});
  Frames(30);
  ASSERT_TRUE(controller->IsMoving());
  // Far from any mesh: no path; the old one is dropped.
  controller->SetDestination({200, 0, 200});
  Frames(60);
  EXPECT_FALSE(controller->IsMoving());
  EXPECT_LT(position(controller).z, 24.0f);
}

TEST_F(AgentControllerTest, ReachablePositionIsTheNearestWalkablePointWithinTenMetres) {
  Platform("Ground", -5, 5, -5, 5, 0);
  BuildNavigation();
  AgentController* controller = Body({0, 0, 0});
  const Vector3 above = controller->GetReachablePosition({1, 3, 2});
  EXPECT_NEAR(above.y, 0, 0.15f);
  EXPECT_NEAR(Horizontal(above, {1, 0, 2}), 0, 0.15f);
  // Nothing within reach: the position itself.
  EXPECT_EQ(controller->GetReachablePosition({0, 0, 40}), Vector3(0, 0, 40));
  EXPECT_FLOAT_EQ(controller->InteractionRange(), agent->stoppingDistance + 3);
}

}  // namespace
}  // namespace npbot_test
