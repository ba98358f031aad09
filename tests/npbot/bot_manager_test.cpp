// The bot population: spawning up to the minimum at once and beyond it paced, announcements, start
// patterns, priorities, the ranking and bad content.
#include <algorithm>
#include <set>
#include <utility>

#include "engine/store/log_capture.h"
#include "npbot/npbot_fixture.h"

namespace npbot_test {
namespace {

using NPBot::BotStartConfig;
using NPBot::ParkourBotManager;

// Steps a ten-stage world frame by frame and compares the manager's list of created bots with the
// join and leave notices it sends. World() sets up the lane, the player's stage, the population
// limits and the start patterns, so each test calls it before using the manager. Bots are then
// read by their position in the creation list, which shifts when one leaves.
class BotManagerTest : public NpbotFixture {
 protected:
  void SetUp() override {
    token = ParkourBotManager::OnConnectNotify.Subscribe(
        [this](const std::string& name, bool joined) { notices.emplace_back(name, joined); });
  }
  // The event is static and its handler captures this fixture, so it must be removed before the
  // fixture is destroyed.
  void TearDown() override { ParkourBotManager::OnConnectNotify.Unsubscribe(token); }

  // A world of 10 stages from 20 whose bots run long ranges, with the player on stage 24.
  void World(int minBots, int maxBots) {
    // Lane creates the managers and the player, so it has to come before the lines that use them.
    Lane(20, 10);
    player->SetStage(24);
    botManager->minBotNum = minBots;
    botManager->maxBotNum = maxBots;
    // Each pattern is stage offset, length and minimum stage. With the player on 24 they give 24
    // to 29, 23 to 28 and 25 to 29, all within the world's last stage, 29.
    botManager->startConfigs = {{0, 5, 0}, {-1, 5, 0}, {1, 4, 0}};
    botManager->createDelayer.SetTime(1, 1);
    botManager->IsOn = true;
  }
  int Joins() const {
    return static_cast<int>(
        std::count_if(notices.begin(), notices.end(), [](const auto& n) { return n.second; }));
  }
  // The cast relies on the manager's template being Prefabs/TestBot, and the index must be below
  // the current number of bots.
  TestBot* Bot(int i) const {
    return static_cast<TestBot*>(botManager->createdBots()[static_cast<std::size_t>(i)].Get());
  }

  engine::Subscription token;
  std::vector<std::pair<std::string, bool>> notices;
};

TEST_F(BotManagerTest, FillsTheMinimumOnConsecutiveFramesThenPacesTheRest) {
  World(3, 5);
  // The first three bots must appear in spite of this delay, since the minimum is filled without
  // waiting for it.
  botManager->createDelayer.SetNextTime(0.5f);
  std::vector<std::size_t> counts;
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    counts.push_back(botManager->createdBots().size());
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3}));
  // Only the bot that reaches the minimum is announced.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], std::make_pair(Bot(2)->Profile.Name, true));
  // The fourth waits for the delayer (due at 0.5 s), the fifth for its next answer a second later.
  ASSERT_TRUE(FramesUntil([&] { return botManager->createdBots().size() == 4; }, 60));
  EXPECT_NEAR(engine::Time::time(), 0.5, 2 * kStep);
  EXPECT_EQ(Joins(), 2);
  ASSERT_TRUE(FramesUntil([&] { return botManager->createdBots().size() == 5; }, 90));
  EXPECT_NEAR(engine::Time::time(), 1.5, 2 * kStep);
  EXPECT_EQ(Joins(), 3);
  // Three more seconds span several delayer periods, so a sixth bot would show up if the maximum
  // were ignored.
  Frames(180);
  EXPECT_EQ(botManager->createdBots().size(), 5u);
  // Priorities 50 + i in creation order.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Bot(i)->controller->Agent()->avoidancePriority, 50 + i);
}

TEST_F(BotManagerTest, ALeavingBotIsAnnouncedAndReplacedOnTheNextFrame) {
  World(3, 3);
  Frames(3);
  ASSERT_EQ(botManager->createdBots().size(), 3u);
  notices.clear();
  TestBot* leaving = Bot(1);
  const std::string name = leaving->Profile.Name;
  // Replaces the template's 0.5 s wait, so that the leave is announced within the few frames
  // allowed below.
  leaving->timeWaitDisconnect = 0;
  leaving->Disconnect();
  ASSERT_TRUE(FramesUntil([&] { return !notices.empty(); }, 5));
  EXPECT_EQ(notices[0], std::make_pair(name, false));
  EXPECT_EQ(botManager->createdBots().size(), 2u);
  Frames(1);
  ASSERT_EQ(botManager->createdBots().size(), 3u);
  ASSERT_EQ(notices.size(), 2u);
  // The replacement is appended, so it is Bot(2) and not Bot(1). It brings the count from 2 back
  // to the minimum of 3, which is why it is announced.
  EXPECT_EQ(notices[1], std::make_pair(Bot(2)->Profile.Name, true));
}

TEST_F(BotManagerTest, NothingIsSpawnedWhileOffUninitialisedOrWithoutAreas) {
  World(2, 2);
  botManager->IsOn = false;
  Frames(3);
  EXPECT_TRUE(botManager->createdBots().empty());
  botManager->IsOn = true;
  areaManager->ClearAreas();
  Frames(3);
  EXPECT_TRUE(botManager->createdBots().empty());
  EXPECT_TRUE(notices.empty());
}

TEST_F(BotManagerTest, StartPatternsAreDealtWithoutRepetition) {
  World(0, 0);
  std::set<int> firstCycle;
  // No frame has run, so these calls are the only draws. The set ignores the order, which is
  // random.
  for (int i = 0; i < 3; ++i) firstCycle.insert(botManager->GetRandomStartConfig().StageOffset);
  EXPECT_EQ(firstCycle, (std::set<int>{0, -1, 1}));
  EXPECT_TRUE(botManager->configsClone().empty());
  botManager->GetRandomStartConfig();  // a new cycle
  // The fourth draw refills the emptied copy with three patterns and takes one, leaving two.
  EXPECT_EQ(botManager->configsClone().size(), 2u);
}

TEST_F(BotManagerTest, NewBotsRunTheRangeOfTheirPatternAroundThePlayer) {
  World(3, 3);
  // A single pattern makes the deal predictable: 24 - 2 = 22 is the start and 22 + 3 = 25 the end.
  botManager->startConfigs = {{-2, 3, 0}};
  Frames(1);
  ASSERT_EQ(botManager->createdBots().size(), 1u);
  EXPECT_EQ(Bot(0)->CurrentAreaIndex, NPBot::AreaIndex(22, 25));
  EXPECT_EQ(Bot(0)->Profile.Stage(), 22);
  // Test mode: the whole world, and the bots' test difficulty.
  botManager->test = true;
  botManager->testFull = true;
  Frames(1);
  EXPECT_EQ(Bot(1)->CurrentAreaIndex, NPBot::AreaIndex(20, 29));
  EXPECT_TRUE(Bot(1)->isTesting);
  botManager->testFull = false;
  // The start, 5, lies before the world and is clamped to 20, while 23 is kept.
  botManager->testIndex = {5, 23};
  Frames(1);
  EXPECT_EQ(Bot(2)->CurrentAreaIndex, NPBot::AreaIndex(20, 23));
}

TEST_F(BotManagerTest, RankingByStageThenByWhoGotThereFirst) {
  World(2, 2);
  Frames(2);
  ASSERT_EQ(botManager->createdBots().size(), 2u);
  TestBot* a = Bot(0);
  TestBot* b = Bot(1);
  // Player on 14 reached after bot A reached 14; bot B on 15.
  a->Profile.SetStage(14);
  // Lets time pass so that the player reaches stage 14 measurably later than bot A.
  Frames(6);
  player->SetStage(14);
  b->Profile.SetStage(15);
  std::vector<const NPBot::ProfileData*> ranking;
  botManager->GetProfiles(ranking);
  EXPECT_EQ(ranking, (std::vector<const NPBot::ProfileData*>{&b->Profile, &a->Profile, player.get()}));
  // A full tie keeps the player first.
  a->Profile.SetStage(15);
  player->SetStage(15);
  b->Profile.SetStage(15);
  botManager->GetProfiles(ranking);
  EXPECT_EQ(ranking, (std::vector<const NPBot::ProfileData*>{player.get(), &a->Profile, &b->Profile}));
}

TEST_F(BotManagerTest, ClearBotsParksEveryBotSilently) {
  World(2, 2);
  Frames(2);
  // Keep the pointers now, because the list is empty after ClearBots and Bot(i) could no longer
  // find them.
  std::vector<TestBot*> bots = {Bot(0), Bot(1)};
  notices.clear();
  // As when a world starts loading.
  botManager->IsOn = false;
  botManager->ClearBots();
  EXPECT_TRUE(botManager->createdBots().empty());
  Frames(2);
  EXPECT_TRUE(notices.empty());
  for (TestBot* bot : bots) EXPECT_TRUE(bot->IsInPool());
}

TEST_F(BotManagerTest, LogsJoinsLeavesAndThePresentBotsAtExit) {
  // The capture has to exist before the bots spawn, or it would miss their join lines.
  testing_support::LogCapture log;
  World(2, 2);
  Frames(2);
  const TestBot* a = Bot(0);
  // The first of two bots is below the minimum and sends no join notice, yet its join is still
  // logged.
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, {"bot joined: " + a->Profile.Name + " at stage "}));
  ParkourBotManager::LogBotsAtExit();
  const std::string exitLine = "bots at exit: " + Bot(0)->Profile.Name + " " +
                               std::to_string(Bot(0)->Profile.Stage()) + ", " + Bot(1)->Profile.Name + " " +
                               std::to_string(Bot(1)->Profile.Stage());
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, {exitLine}));
  TestBot* leaving = Bot(1);
  leaving->timeWaitDisconnect = 0;
  // A copy, so the expected text does not depend on what the profile holds once the bot has left.
  const std::string name = leaving->Profile.Name;
  leaving->Disconnect();
  Frames(1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, {"bot left: " + name + " at stage "}));
}

}  // namespace
}  // namespace npbot_test
