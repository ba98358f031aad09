// A bot's run over the route points of its stage range: placement, successors, next stages, skipped
// areas, the end of the range, and difficulty against the player's stage.
#include "npbot/bot/states/move_state.h"
#include "npbot/bot/states/rest_state.h"
#include "npbot/npbot_fixture.h"

namespace npbot_test {
namespace {

using NPBot::AreaIndex;

class RouteTest : public NpbotFixture {
 protected:
  bool Left(TestBot* bot) const { return bot->IsInPool(); }
};

TEST_F(RouteTest, RunsItsRangeFromTheEntryOfStartToTheEntryOfEnd) {
  Lane(12, 4);  // stages 12 … 15
  TestBot* bot = SpawnBot();
  ASSERT_NE(bot, nullptr);
  int left = 0;
  bot->OnDisconnect = [&](NPBot::ParkourBot& b) {
    ++left;
    EXPECT_TRUE(b.IsInPool());
  };
  bot->Connect({12, 15}, false);
  EXPECT_TRUE(bot->IsConnected);
  EXPECT_EQ(bot->connections, 1);
  EXPECT_EQ(bot->Profile.Stage(), 12);
  EXPECT_FALSE(bot->Profile.Name.empty());
  EXPECT_EQ(bot->nameText->text, bot->Profile.Name);
  EXPECT_TRUE(OnPoint(Entry(0), bot->transform().position()));
  // Heading for the entry group's successor, connected to its own area only.
  EXPECT_EQ(bot->CurrentPointGroup.Get(), Entry(0)->NextGroups[0].Get());
  EXPECT_TRUE(Area(0)->IsConnected(bot));
  EXPECT_FALSE(Area(1)->IsConnected(bot));

  // Half way through the last group of stage 12 the bot already holds stage 13's navigation.
  ASSERT_TRUE(FramesUntil([&] { return bot->CurrentPointGroup.Get() == Entry(1); }, 1200));
  EXPECT_EQ(bot->Profile.Stage(), 12);
  EXPECT_TRUE(Area(1)->IsConnected(bot));
  ASSERT_TRUE(FramesUntil([&] { return bot->Profile.Stage() == 13; }, 600));
  EXPECT_FALSE(Area(0)->IsConnected(bot));

  ASSERT_TRUE(FramesUntil([&] { return !bot->IsConnected; }, 3000));
  EXPECT_EQ(bot->Profile.Stage(), 15);
  EXPECT_TRUE(OnPoint(Entry(3), bot->transform().position()));
  EXPECT_EQ(left, 0);  // leaving takes timeWaitDisconnect
  ASSERT_TRUE(FramesUntil([&] { return left == 1; }, 60));
  EXPECT_TRUE(Left(bot));
  EXPECT_EQ(TestSmoke::spawned, 2);  // showing up and leaving
  Frames(30);
  EXPECT_EQ(left, 1);
}

TEST_F(RouteTest, ANameLongerThanAShortStringFitsTheRoomTheBotWasMadeWith) {
  // Bots join mid-race: taking a name must copy it into storage the bot and its label already have.
  assets_.Write(
      "Datas/LongNames",
      R"({ "type": "NameDatas", "Names": ["Ann", "Bartholomew the Quick", "Cy the Long-Winded"] })");
  Lane(0, 4);
  botManager->nameDatas = engine::AssetRef<NPBot::NameDatas>("Datas/LongNames");
  TestBot* bot = SpawnBot();
  ASSERT_NE(bot, nullptr);
  const char* name = bot->Profile.Name.data();
  const char* label = bot->nameText->text.data();
  bool longSeen = false;
  for (int i = 0; i < 12; ++i) {
    bot->Connect({0, 3}, false);
    longSeen = longSeen || bot->Profile.Name.size() > 15;
    EXPECT_EQ(bot->nameText->text, bot->Profile.Name);
    EXPECT_EQ(bot->Profile.Name.data(), name) << bot->Profile.Name;
    EXPECT_EQ(bot->nameText->text.data(), label) << bot->Profile.Name;
  }
  EXPECT_TRUE(longSeen);
}

TEST_F(RouteTest, AStartAtOrPastTheEndLeavesAtOnceWithoutBeingPlaced) {
  Lane(12, 4);
  for (AreaIndex range : {AreaIndex{14, 14}, AreaIndex{15, 13}}) {
    TestBot* bot = SpawnBot();
    const Vector3 spawnedAt = bot->transform().position();
    int left = 0;
    bot->OnDisconnect = [&](NPBot::ParkourBot&) { ++left; };
    bot->Connect(range, false);
    EXPECT_FALSE(bot->IsConnected);
    EXPECT_LT(Horizontal(bot->transform().position(), spawnedAt), 0.01f);
    ASSERT_TRUE(FramesUntil([&] { return left == 1; }, 60));
  }
}

TEST_F(RouteTest, ASkippedAreaIsNeverWalked) {
  Lane(12, 5);  // stages 12 … 16
  Area(1)->Skip = true;
  Area(2)->Skip = true;  // two in a row: placed in the first one that is not skipped
  TestBot* bot = SpawnBot();
  bot->Connect({12, 16}, false);
  ASSERT_TRUE(FramesUntil([&] { return bot->Profile.Stage() != 12; }, 1500));
  // Arriving at stage 13's entry group it is placed at once at stage 15's, and goes on from there.
  EXPECT_EQ(bot->Profile.Stage(), 15);
  EXPECT_TRUE(OnPoint(Entry(3), bot->transform().position()));
  EXPECT_TRUE(bot->IsConnected);
  EXPECT_EQ(bot->CurrentPointGroup.Get(), Entry(3)->NextGroups[0].Get());
  ASSERT_TRUE(FramesUntil([&] { return !bot->IsConnected; }, 1500));
  EXPECT_EQ(bot->Profile.Stage(), 16);
  EXPECT_TRUE(OnPoint(Entry(4), bot->transform().position()));
}

TEST_F(RouteTest, StartingInASkippedAreaPlacesTheBotInTheNextOne) {
  Lane(12, 4);
  Area(0)->Skip = true;
  TestBot* bot = SpawnBot();
  bot->Connect({12, 15}, false);
  EXPECT_EQ(bot->Profile.Stage(), 13);
  EXPECT_TRUE(bot->IsConnected);
  EXPECT_TRUE(OnPoint(Entry(1), bot->transform().position()));
}

TEST_F(RouteTest, DifficultyFollowsTheDistanceToThePlayersStage) {
  Lane(10, 10);
  TestBot* bot = SpawnBot();
  bot->HigherConfigs = {{0, 0, 10}, {0, 0, 11}};
  bot->LowerConfigs = {{0, 0, 20}, {0, 0, 21}};
  bot->testConfig = {0, 0, 30};
  player->SetStage(14);
  struct Case {
    int botStage;
    float speed;
  };
  const Case cases[] = {{14, 10}, {15, 11}, {19, 11}, {13, 20}, {12, 21}, {10, 21}};
  for (const Case& c : cases) {
    bot->Profile.SetStage(c.botStage);
    bot->UpdateConfigs();
    EXPECT_FLOAT_EQ(bot->controller->speed, c.speed) << "bot at " << c.botStage;
  }
  // One entry serves every distance behind.
  bot->LowerConfigs = {{0, 0, 20}};
  bot->Profile.SetStage(12);
  bot->UpdateConfigs();
  EXPECT_FLOAT_EQ(bot->Configs.MoveSpeed, 20);
  bot->isTesting = true;
  bot->UpdateConfigs();
  EXPECT_FLOAT_EQ(bot->controller->speed, 30);
}

TEST_F(RouteTest, NoRestAndNoSuicideWithZeroRatios) {
  Lane(12, 4);
  TestBot* bot = SpawnBot();
  bot->checkDieDelay.SetTime(0, 0);
  bot->checkRestDelay.SetTime(0, 0);
  bot->HigherConfigs = {{0, 0, 8}};
  SuicidePoint(Entry(0)->NextGroups[0].Get(), {0, 0, 5}, NPBot::SuicideType::Crash);
  bot->Connect({12, 15}, false);
  auto* move = bot->stateMachine().GetState<NPBot::MoveState>();
  bool onlyMoving = true, pointSeen = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        onlyMoving = onlyMoving && bot->stateMachine().CurrentState() == move;
        pointSeen = pointSeen || move->lastSuicidePoint() != nullptr;
        return !bot->IsConnected;
      },
      3000));
  EXPECT_TRUE(pointSeen) << "the suicide point was never a candidate";
  EXPECT_TRUE(onlyMoving);
  EXPECT_EQ(bot->dieCount, 0);
}

TEST_F(RouteTest, RestsThenGoesOn) {
  Lane(12, 2);
  TestBot* bot = SpawnBot();
  bot->HigherConfigs = {{0, 1, 8}};  // always rests when asked
  bot->checkRestDelay.SetTime(0.5f, 0.5f);
  bot->minTimeRest = bot->maxTimeRest = 1;
  bot->Connect({12, 13}, false);
  auto* rest = bot->stateMachine().GetState<NPBot::RestState>();
  ASSERT_TRUE(FramesUntil([&] { return bot->stateMachine().CurrentState() == rest; }, 300));
  const double restedAt = engine::Time::time();
  ASSERT_TRUE(FramesUntil([&] { return bot->stateMachine().CurrentState() != rest; }, 300));
  // Back on the next logic frame after the rest length.
  EXPECT_GE(engine::Time::time() - restedAt, 1.0);
  EXPECT_LE(engine::Time::time() - restedAt, 1.0 + 17 * kStep);
}

}  // namespace
}  // namespace npbot_test
