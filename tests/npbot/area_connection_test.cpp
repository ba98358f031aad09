// Areas switch their navigation pieces on while bots are inside, and suicide points count only ahead.
#include "npbot/npbot_fixture.h"

namespace npbot_test {
namespace {

using NPBot::AreaPointGroup;

// Builds one area by hand with a link, an obstacle and a surface, then connects and disconnects
// spawned bots directly, without running a route, and counts which of the three are enabled. The
// same three components sit in the area's own lists and in `pieces`, so the count ranges from 0 to
// 3. The last test leaves the area alone and asks a point group which suicide points lie beyond a
// plane ahead of the bot.
class AreaConnectionTest : public NpbotFixture {
 protected:
  void SetUp() override {
    Managers();
    SceneObject* root = SceneObject::Create("Stage 3 Dynamic");
    area = root->AddComponent<NPBot::ParkourArea>();
    auto* link = SceneObject::Create("Link", root)->AddComponent<engine::NavMeshLink>();
    auto* obstacle = SceneObject::Create("Obstacle", root)->AddComponent<engine::NavMeshObstacle>();
    auto* surface = SceneObject::Create("Surface", root)->AddComponent<engine::NavMeshSurface>();
    area->links = {link};
    area->obstacles = {obstacle};
    area->surfaces = {surface};
    pieces = {link, obstacle, surface};
  }
  int Enabled() const {
    int n = 0;
    for (engine::Component* c : pieces) n += c->enabled() ? 1 : 0;
    return n;
  }

  NPBot::ParkourArea* area = nullptr;
  std::vector<engine::Component*> pieces;
};

TEST_F(AreaConnectionTest, PiecesAreOnExactlyWhileABotIsConnected) {
  Frames(1);
  EXPECT_EQ(Enabled(), 0) << "a fresh stage has no bot navigation";
  TestBot* a = SpawnBot();
  TestBot* b = SpawnBot();
  area->Connect(a);
  // A repeated connect must not add a second entry: one Disconnect would then leave the bot
  // listed.
  area->Connect(a);
  EXPECT_EQ(area->connectedBots().size(), 1u);
  EXPECT_EQ(Enabled(), 3);
  area->Connect(b);
  area->Disconnect(a);
  EXPECT_EQ(Enabled(), 3) << "b is still inside";
  area->Disconnect(b);
  EXPECT_EQ(Enabled(), 0);
  EXPECT_TRUE(area->connectedBots().empty());
}

TEST_F(AreaConnectionTest, AlwaysActiveAreasKeepTheirPiecesOn) {
  area->alwayActive = true;
  Frames(1);
  EXPECT_EQ(Enabled(), 3);
  TestBot* a = SpawnBot();
  area->Connect(a);
  area->Disconnect(a);
  EXPECT_EQ(Enabled(), 3);
}

TEST_F(AreaConnectionTest, SuicidePointsCountOnlyBeyondThePlaneAhead) {
  auto* group = Group("group", {{0, 0, 0}});
  // The bot stands at the origin moving along +z; the plane lies 0.55 m ahead.
  struct Case {
    Vector3 point;
    bool valid;
  };
  const Case cases[] = {
      {{0, 0, 3}, true},       // straight ahead
      {{5, 2, 0.6f}, true},    // off to the side but beyond the plane
      {{0, 0, 0.55f}, false},  // the plane's centre
      {{3, 0, 0.55f}, false},  // on the plane
      {{0, 0, 0.3f}, false},   // short of it
      {{0, 0, -4}, false},     // behind
  };
  std::vector<NPBot::BotSuicidePoint*> expected;
  for (const Case& c : cases) {
    auto* p = SuicidePoint(group, c.point, NPBot::SuicideType::Fall);
    // Only the distance along the direction counts: {5, 2, 0.6} is 0.05 m past the plane despite
    // its offset, {3, 0, 0.55} is 0 m past it.
    EXPECT_EQ(AreaPointGroup::IsFrontOf(c.point, {0, 0, 0}, {0, 0, 1}, 0.55f), c.valid)
        << c.point.x << " " << c.point.z;
    if (c.valid) expected.push_back(p);
  }
  EXPECT_EQ(group->GetValidSuicidePoints({0, 0, 0}, {0, 0, 1}, 0.55f), expected);
  // From z = 10 the plane lies at 10.55, past the farthest point at z = 3.
  EXPECT_TRUE(group->GetValidSuicidePoints({0, 0, 10}, {0, 0, 1}, 0.55f).empty());
  group->SuicidePoints.clear();
  EXPECT_TRUE(group->GetValidSuicidePoints({0, 0, 0}, {0, 0, 1}, 0.55f).empty());
}

}  // namespace
}  // namespace npbot_test
