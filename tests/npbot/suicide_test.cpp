// Suicide runs (crash and fall), death and revival.
#include "npbot/bot/states/die_state.h"
#include "npbot/bot/states/suicide_state.h"
#include "npbot/npbot_fixture.h"

namespace npbot_test {
namespace {

using engine::Quaternion;

class SuicideTest : public NpbotFixture {
 protected:
  // A bot off the mesh at `at`, facing along yaw degrees, with agent speed `speed`.
  TestBot* LooseBot(Vector3 at, float yaw, float speed) {
    Managers();
    TestBot* bot = SpawnBot();
    bot->controller->Active(false);
    bot->controller->SetSpeed(speed);
    bot->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    return bot;
  }
  Vector3 position(const TestBot* bot) const { return bot->transform().position(); }
};

TEST_F(SuicideTest, CrashRunsTheDistanceAlongItsFacingAtTheAgentsSpeed) {
  TestBot* bot = LooseBot({0, 2, 0}, 90, 6);
  int finished = 0;
  bot->CrashSuicide([&] { ++finished; }, 0.5f);
  EXPECT_TRUE(bot->IsSuiciding);
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }, 60));
  EXPECT_FALSE(bot->IsSuiciding);
  // To the first frame at or beyond the distance: one step of 6 m/s at most past it.
  EXPECT_GE(position(bot).x, 0.5f);
  EXPECT_LT(position(bot).x, 0.5f + 6 * kStep + 1e-4f);
  EXPECT_NEAR(position(bot).z, 0, 1e-4);
  EXPECT_FLOAT_EQ(position(bot).y, 2);
}

TEST_F(SuicideTest, FallOverAGapEndsAtTheDepthOrAfterTenSeconds) {
  struct Case {
    const char* name;
    float gravity, minVelocityY;
    bool timedOut;
  };
  const Case cases[] = {{"falls to the depth", 10, -20, false}, {"too slow: ten seconds", 0.5f, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBot* bot = LooseBot({0, 0, 0}, 0, 4);
    bot->gravity = c.gravity;
    bot->minVelocityY = c.minVelocityY;
    const double start = engine::Time::time();
    double end = -1;
    bot->FallSuicide([&] { end = engine::Time::time(); });
    Frames(2);
    EXPECT_TRUE(bot->IsFalling);
    ASSERT_TRUE(FramesUntil([&] { return end >= 0; }, 700));
    EXPECT_FALSE(bot->IsSuiciding);
    EXPECT_FALSE(bot->IsFalling);
    EXPECT_LE(position(bot).y, -40.0f);
    if (c.timedOut) {
      EXPECT_FLOAT_EQ(position(bot).y, -40);
      EXPECT_NEAR(end - start, 10, 2 * kStep);
    } else {
      EXPECT_GT(position(bot).y, -40 - 20 * kStep - 1e-3f);
      EXPECT_LT(end - start, 5);
    }
    // It kept running forward in the air.
    EXPECT_GT(position(bot).z, 4.0f);
    SceneObject::Destroy(&bot->sceneObject());
    SceneObject::Destroy(&botManager->sceneObject());
    Frames(1);
  }
}

// An upper ledge ending at z 2 above ground at height 0: starting on the ledge the bot slides on without
// dying (it has not been airborne), runs off and ends where it lands, or on first touching dead ground.
TEST_F(SuicideTest, FallEndsOnLandingAfterBeingAirborneOrOnDeadGround) {
  struct Case {
    const char* name;
    bool deadGround;
  };
  for (const Case& c : {Case{"plain ground", false}, Case{"dead ground", true}}) {
    SCOPED_TRACE(c.name);
    SceneObject* ledge = Platform("Ledge", -2, 2, -2, 2, 3);
    SceneObject* ground = Platform("Ground", -20, 20, -20, 40, 0);
    if (c.deadGround) ground->SetTag("DeadGround");
    TestBot* bot = LooseBot({0, 3, 1}, 0, 4);
    const double start = engine::Time::time();
    double end = -1;
    bot->FallSuicide([&] { end = engine::Time::time(); });
    Frames(5);
    ASSERT_LT(position(bot).z, 2.0f);
    EXPECT_FALSE(bot->IsFalling) << "on the ledge it slides instead of falling";
    EXPECT_LT(end, 0);
    ASSERT_TRUE(FramesUntil([&] { return end >= 0; }, 300));
    EXPECT_GT(position(bot).z, 2.0f);
    EXPECT_GT(end - start, 0.5);
    if (c.deadGround) {
      EXPECT_GT(position(bot).y, 0.5f) << "dead ground kills on the first touch of the probe";
    } else {
      EXPECT_NEAR(position(bot).y, 0, 0.35f);
    }
    for (SceneObject* o : {ledge, ground, &bot->sceneObject(), &botManager->sceneObject()})
      SceneObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(SuicideTest, AWallAheadStopsTheHorizontalMoveButNotTheFall) {
  Platform("Wall", -3, 3, 0.3f, 1.3f, 20, 40);
  TestBot* bot = LooseBot({0, 10, 0}, 0, 4);
  bool done = false;
  bot->FallSuicide([&] { done = true; });
  Frames(40);
  EXPECT_LT(position(bot).y, 9.0f);
  EXPECT_NEAR(position(bot).z, 0, 1e-4);
  ASSERT_TRUE(FramesUntil([&] { return done; }, 700));
}

TEST_F(SuicideTest, WithMaxDieOneTheBotDiesRespawnsWithTwoPuffsThenLeaves) {
  Lane(12, 4);
  TestBot* bot = SpawnBot();
  bot->maxDie = 1;
  bot->HigherConfigs = {{1, 0, 8}};
  bot->checkDieDelay.SetTime(0, 0);
  auto* middle = Entry(0)->NextGroups[0].Get();
  SuicidePoint(middle, {0, 0, 4}, NPBot::SuicideType::Crash, 0.5f);
  int left = 0;
  bot->OnDisconnect = [&](NPBot::ParkourBot&) { ++left; };
  bot->Connect({12, 15}, false);
  ASSERT_EQ(TestSmoke::spawned, 1);
  auto& machine = bot->stateMachine();
  ASSERT_TRUE(
      FramesUntil([&] { return machine.CurrentState() == machine.GetState<NPBot::SuicideState>(); }, 60));
  ASSERT_TRUE(
      FramesUntil([&] { return machine.CurrentState() == machine.GetState<NPBot::DieState>(); }, 300));
  EXPECT_EQ(bot->dieCount, 1);
  EXPECT_FALSE(bot->isAlive);
  EXPECT_EQ(bot->suicidePoint.Get(), nullptr);
  const Vector3 diedAt = position(bot);
  EXPECT_GT(diedAt.z, 2.5f);
  ASSERT_TRUE(FramesUntil([&] { return bot->isAlive; }, 120));
  // Respawned at the entry of its stage, one puff where it died and one where it shows up, then leaving.
  EXPECT_EQ(TestSmoke::spawned, 3);
  EXPECT_EQ(bot->Profile.Stage(), 12);
  EXPECT_LT(position(bot).z, 1.5f);
  EXPECT_FALSE(bot->IsConnected);
  ASSERT_TRUE(FramesUntil([&] { return left == 1; }, 60));
  EXPECT_EQ(TestSmoke::spawned, 4);
}

TEST_F(SuicideTest, AFallPointLeadsToAFallRunFromWithinTwoMetres) {
  Platform("Ledge", -3, 3, -2, 8, 0);
  BuildNavigation();
  Managers();
  areaManager->FirstAreaIndex = 0;
  auto* area = SceneObject::Create("Stage 0")->AddComponent<NPBot::ParkourArea>();
  auto* entry = Group("entry", {{0, 0, 0}});
  auto* edge = Group("edge", {{0, 0, 7}});
  entry->NextGroups.emplace_back(edge);
  area->FirstPointGroup = entry;
  areaManager->AddArea(area);
  SuicidePoint(edge, {0, 0, 6}, NPBot::SuicideType::Fall);
  TestBot* bot = SpawnBot();
  bot->HigherConfigs = {{1, 0, 6}};
  bot->checkDieDelay.SetTime(0, 0);
  bot->Connect({0, 1}, false);
  ASSERT_TRUE(FramesUntil([&] { return bot->IsSuiciding; }, 300));
  EXPECT_LE(Vector3::Distance(position(bot), {0, 0, 6}), 2.0f);
  ASSERT_TRUE(FramesUntil([&] { return bot->dieCount == 1; }, 600));
  EXPECT_LE(position(bot).y, -40.0f);
  // From 40 m below the course the agent is warped back onto the stage's entry, and runs again.
  ASSERT_TRUE(FramesUntil([&] { return bot->isAlive; }, 120));
  EXPECT_TRUE(OnPoint(entry, position(bot)));
  EXPECT_NEAR(position(bot).y, 0, 0.2f);
  EXPECT_TRUE(bot->IsConnected);
  Frames(30);
  EXPECT_TRUE(bot->controller->IsMoving());
}

// A point the bot cannot reach (an island beside the road; in the game, a point left behind across a
// one-way link) would hold the bot in its walk for ever: it gives up and runs on.
TEST_F(SuicideTest, AnUnreachablePointIsGivenUpAndTheBotRunsOn) {
  Platform("Road", -3, 3, -2, 20, 0);
  Platform("Island", 8, 12, 5, 9, 0);
  BuildNavigation();
  Managers();
  areaManager->FirstAreaIndex = 0;
  auto* area = SceneObject::Create("Stage 0")->AddComponent<NPBot::ParkourArea>();
  auto* entry = Group("entry", {{0, 0, 0}});
  auto* end = Group("end", {{0, 0, 17}});
  entry->NextGroups.emplace_back(end);
  area->FirstPointGroup = entry;
  areaManager->AddArea(area);
  SuicidePoint(end, {10, 0, 7}, NPBot::SuicideType::Fall);
  TestBot* bot = SpawnBot();
  bot->HigherConfigs = {{1, 0, 6}};
  bot->checkDieDelay.SetTime(0.5f, 0.5f);
  bot->Connect({0, 1}, false);
  ASSERT_TRUE(FramesUntil([&] { return bot->suicidePoint.Get() != nullptr; }, 300));
  ASSERT_TRUE(FramesUntil([&] { return OnPoint(end, position(bot)); }, 1200));
  EXPECT_EQ(bot->dieCount, 0);
  EXPECT_FALSE(bot->IsSuiciding);
}

}  // namespace
}  // namespace npbot_test
