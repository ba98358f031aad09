// Riding: speed, walls, slopes, edges, landings and the grounds the rider stands on.
#include <cmath>

#include "engine/math/mathf.h"
#include "game/player/player_fixture.h"

namespace player_test {
namespace {

using engine::Vector3;

class PlayerMovementTest : public PlayerFixture {};

TEST_F(PlayerMovementTest, ReachesTopSpeedOnFlatGroundAndStaysGrounded) {
  Place({kFlatLane, 0.05f, -80});
  stick->value = {0, 1};
  Frames(200);
  EXPECT_NEAR(player->CurrentSpeed(), player->MaxSpeed(), 0.5f);
  EXPECT_TRUE(player->HasGroundContact());
  EXPECT_NEAR(position().y, 0, 0.1f);
  EXPECT_GT(position().z, -80 + 5);
  EXPECT_NEAR(velocity().z, player->CurrentSpeed(), 0.5f);
}

TEST_F(PlayerMovementTest, WallCapsSpeedAtThreeAndItDropsToZeroOnceTheRayMisses) {
  Place({kFlatLane, 0.05f, kWallZ - 12});
  stick->value = {0, 1};
  ASSERT_TRUE(FramesUntil([&] { return player->HasFrontObstacle(); }, 600));
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_TRUE(player->HasFrontObstacle());
    EXPECT_LE(player->CurrentSpeed(), 3.0f);
  }
  EXPECT_GT(player->CurrentSpeed(), 0.0f);  // still pushing
  // Turning away: on the first frame without the hit the run-up is gone.
  stick->value = {1, 0};
  ASSERT_TRUE(FramesUntil([&] { return !player->HasFrontObstacle(); }, 200));
  EXPECT_EQ(player->CurrentSpeed(), 0.0f);
}

TEST_F(PlayerMovementTest, FollowsTheTwentyDegreeSlopeUpward) {
  Place({kSlopeLane, 0.05f, -30});
  stick->value = {0, 1};
  ASSERT_TRUE(FramesUntil([&] { return position().z > 6; }, 1200));
  Frames(8);
  ASSERT_LT(position().z, 17.0f) << "ran past the ramp before the check";
  EXPECT_TRUE(player->HasGroundContact());
  EXPECT_NEAR(Vector3::Angle(player->GroundNormal(), Vector3::Up()), 20, 1);
  // The velocity runs along the ramp, and the heading pitches with it.
  const Vector3 v = velocity();
  const float climb = std::atan2(v.y, std::hypot(v.x, v.z)) * engine::mathf::kRad2Deg;
  EXPECT_NEAR(climb, 20, 3);
  const float pitch = engine::mathf::DeltaAngle(0, player->transform().eulerAngles().x);
  EXPECT_NEAR(pitch, -20, 4);
  // Standing on the ramp surface, not sinking or floating.
  const float surfaceY = position().z * std::tan(20 * engine::mathf::kDeg2Rad);
  EXPECT_NEAR(position().y, surfaceY, 0.35f);
}

TEST_F(PlayerMovementTest, DrivingOffALedgeKeepsTheJump) {
  Place({kLedgeLane, kLedgeTop + 0.05f, kLedgeEnd - 6});
  stick->value = {0, 1};
  ASSERT_TRUE(FramesUntil([&] { return !player->HasGroundContact() && position().z > kLedgeEnd; }, 600));
  EXPECT_EQ(player->JumpCount(), 0);
  EXPECT_FALSE(player->IsJumping());
  TapJump();
  EXPECT_EQ(player->JumpCount(), 1);
  EXPECT_TRUE(player->IsJumping());
  EXPECT_GT(player->FallVelocity(), 0.0f);
}

TEST_F(PlayerMovementTest, HardLandingRaisesOnDeadButLeavesThePlayerAlive) {
  int dead = 0;
  auto token = PlayerS::OnDead.Subscribe([&] { ++dead; });
  // Height from which the fall reaches the fatal speed, plus margin.
  const float g = configs().Gravity, v = -configs().HardLandingVelocity;
  const float height = v * v / (2 * g) + 4;
  Place({kFlatLane, height, -50});
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return player->HasGroundContact(); }, 2000));
  EXPECT_EQ(dead, 1);
  EXPECT_TRUE(player->IsAlive());

  dead = 0;
  Place({kFlatLane, 2, -50});
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return player->HasGroundContact(); }, 600));
  EXPECT_EQ(dead, 0);
  PlayerS::OnDead.Unsubscribe(token);
}

TEST_F(PlayerMovementTest, PadThatSkipsLogicNeverGroundsTheRider) {
  Place({kPadLane, 1.0f, 0});
  Frames(90);
  EXPECT_GT(pad->standing, 0);
  EXPECT_FALSE(player->HasGroundContact());
  // Resting on the pad, the fall velocity keeps building as in the air.
  EXPECT_LT(player->FallVelocity(), -10.0f);
}

TEST_F(PlayerMovementTest, ExitFromOneGroundComesBeforeLandingOnTheNext) {
  Place({kGroundsLane, 0.05f, -3});
  Frames(10);
  stick->value = {0, 1};
  ASSERT_TRUE(FramesUntil([&] { return position().z > 9; }, 600));
  const std::vector<std::string> expected{"A landed", "A standing", "A exit", "B landed", "B standing"};
  EXPECT_EQ(groundLog, expected);
}

TEST_F(PlayerMovementTest, SpeedRules) {
  struct Case {
    const char* name;
    float baseSpeed, envSpeed, deceleration;
    engine::Vector2 stickValue;
    int frames;
    float expectSpeed, expectHorizontal;
  };
  // At 5 m/s with a ground deceleration of 1 and no input: 4.5 s leaves 0.5, 5 s stops.
  const Case cases[] = {
      {"coasting 4.5 s", 12, 0, 1, {0, 0}, 288, 0.5f, -1},
      {"coasting 5 s", 12, 0, 1, {0, 0}, 320, 0.0f, -1},
      {"environment cancels the base speed", 5, -5, 1, {0, 1}, 60, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MutableConfigs().BaseMoveSpeed = c.baseSpeed;
    MutableConfigs().DecelerationGround = c.deceleration;
    Place({kFlatLane, 0.05f, -90});
    Frames(20);
    player->AddEnvironmentSpeed(c.envSpeed);
    player->SetCurrentSpeed(5);
    stick->value = c.stickValue;
    Frames(c.frames);
    EXPECT_NEAR(player->CurrentSpeed(), c.expectSpeed, 0.05f);
    if (c.expectHorizontal >= 0) {
      EXPECT_NEAR(std::hypot(velocity().x, velocity().z), c.expectHorizontal, 1e-3f);
    }
    player->RemoveEnvironmentSpeed(c.envSpeed);
    stick->value = {};
  }
}

TEST_F(PlayerMovementTest, SharpTurnGivesNoAcceleration) {
  Place({kFlatLane, 0.05f, -60});
  Frames(10);
  player->SetCurrentSpeed(4);
  stick->value = {0, -1};  // straight behind: 180 degrees
  Frames(2);               // raised on the first frame, steered by on the second
  EXPECT_LT(player->CurrentSpeed(), 4.0f);
  EXPECT_FLOAT_EQ(player->AngleWeight() * player->AngleWeight(), 1.0f);
}

}  // namespace
}  // namespace player_test
