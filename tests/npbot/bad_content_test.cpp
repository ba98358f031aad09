// Broken route and bot content: one error line each, bots skip or fall back, nothing hangs.
#include "npbot/npbot_fixture.h"

namespace npbot_test {
namespace {

class BadContentTest : public NpbotFixture {
 protected:
  void Start(int minBots) {
    botManager->minBotNum = botManager->maxBotNum = minBots;
    botManager->startConfigs = {{0, 3, 0}};
    botManager->IsOn = true;
  }
  TestBot* Bot(int i) const {
    return static_cast<TestBot*>(botManager->createdBots()[static_cast<std::size_t>(i)].Get());
  }
};

TEST_F(BadContentTest, NoStartPatternsMeansNoBots) {
  Lane(0, 4);
  Start(2);
  botManager->startConfigs.clear();
  Frames(30);
  EXPECT_TRUE(botManager->createdBots().empty());
  EXPECT_EQ(ErrorsWith("startConfigs is empty"), 1);
}

TEST_F(BadContentTest, AnEmptyNamePoolGivesFallbackNames) {
  assets_.Write("Datas/NoNames", R"({ "type": "NameDatas", "Names": [] })");
  Lane(0, 4);
  botManager->nameDatas = engine::AssetRef<NPBot::NameDatas>("Datas/NoNames");
  Start(3);
  Frames(3);
  ASSERT_EQ(botManager->createdBots().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Bot(i)->Profile.Name.rfind("Player", 0), 0u) << Bot(i)->Profile.Name;
  EXPECT_EQ(ErrorsWith("Datas/NoNames"), 1);
}

TEST_F(BadContentTest, EmptyDifficultyListsGiveTheDefaultDifficulty) {
  Lane(0, 4);
  player->SetStage(1);
  TestBot* bot = SpawnBot();
  bot->HigherConfigs.clear();
  bot->LowerConfigs.clear();
  for (int start : {1, 0, 2}) {  // level with, behind and ahead of the player
    bot->Profile.SetStage(start);
    bot->UpdateConfigs();
    EXPECT_FLOAT_EQ(bot->controller->speed, NPBot::ParkourBotConfigs{}.MoveSpeed);
  }
  EXPECT_EQ(ErrorsWith("HigherConfigs is empty"), 1);
  EXPECT_EQ(ErrorsWith("LowerConfigs is empty"), 1);
}

TEST_F(BadContentTest, AnAreaWithoutEntryGroupIsSkipped) {
  Lane(0, 4);
  Area(1)->FirstPointGroup = nullptr;
  TestBot* a = SpawnBot();
  TestBot* b = SpawnBot();
  a->Connect({0, 3}, false);
  b->Connect({1, 3}, false);  // starting there: placed in the next stage at once
  EXPECT_EQ(b->Profile.Stage(), 2);
  EXPECT_TRUE(b->IsConnected);
  ASSERT_TRUE(FramesUntil([&] { return a->Profile.Stage() >= 2; }, 1500));
  EXPECT_EQ(a->Profile.Stage(), 2);
  EXPECT_TRUE(OnPoint(Entry(2), a->transform().position()));
  // One line per problem however many bots meet it: seen from stage 0's last group, and on entering.
  EXPECT_EQ(ErrorsWith("next stage's area \"Stage 1\" has no FirstPointGroup"), 1);
  EXPECT_EQ(ErrorsWith("ParkourArea \"Stage 1\" at stage 1: has no FirstPointGroup"), 1);
  EXPECT_EQ(errors().size(), 2u);
}

TEST_F(BadContentTest, AGroupWithoutPointsSkipsTheRestOfTheStage) {
  Lane(0, 4);
  Entry(0)->NextGroups[0]->Points.clear();
  TestBot* bot = SpawnBot();
  bot->Connect({0, 3}, false);
  // Heading for the empty middle group is impossible: the bot goes on at stage 1's entry.
  EXPECT_EQ(bot->Profile.Stage(), 1);
  EXPECT_TRUE(bot->IsConnected);
  EXPECT_EQ(ErrorsWith("has no Points"), 1);
  TestBot* other = SpawnBot();
  other->Connect({0, 3}, false);
  EXPECT_EQ(ErrorsWith("has no Points"), 1);
}

TEST_F(BadContentTest, ARouteThatCannotBeRunAnywhereEndsTheRunInsteadOfSpinning) {
  Lane(10, 3);
  for (int i = 0; i < 3; ++i) Area(i)->Skip = true;
  TestBot* bot = SpawnBot();
  int left = 0;
  bot->OnDisconnect = [&](NPBot::ParkourBot&) { ++left; };
  // Far before the world: every stage it asks for is the first (skipped) area.
  bot->Connect({-1000, 12}, false);
  EXPECT_FALSE(bot->IsConnected);
  EXPECT_LT(bot->Profile.Stage(), -990);
  EXPECT_EQ(ErrorsWith("no runnable area"), 1);
  ASSERT_TRUE(FramesUntil([&] { return left == 1; }, 60));
}

}  // namespace
}  // namespace npbot_test
