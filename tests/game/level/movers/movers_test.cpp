// Movers on their path tweens, the ship's single trip and its way back to the berth, with the
// authored player riding through moving zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "game/level/movers/move_object_s.h"
#include "game/level/movers/ship_s.h"
#include "game/level/movers/transport_reseter_s.h"
#include "game/level/triggers/moving_zone_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_fixture.h"

namespace {

using engine::Vector3;

constexpr float kMoverLane = 120, kShipLane = 160;

// A mover has taken its first step by the end of the frame that started it.
bool Near(Vector3 a, Vector3 b, float tolerance = 0.3f) { return Vector3::Distance(a, b) <= tolerance; }

class MoversTest : public player_test::PlayerFixture {
 protected:
  engine::Transform* Point(const std::string& name, Vector3 at, float yaw = 0) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    return &o->transform();
  }
  MoveObjectS* Mover(const std::vector<Vector3>& at, float timeMove) {
    MoveObjectS* m = engine::SceneObject::Create("Mover")->AddComponent<MoveObjectS>();
    for (std::size_t i = 0; i < at.size(); ++i) m->points.emplace_back(Point("P" + std::to_string(i), at[i]));
    m->timeMove = timeMove;
    return m;
  }
  /// A platform with a deck to stand on and a moving zone over it.
  engine::SceneObject* Platform(const std::string& name, engine::SceneObject* owner) {
    Box(name + "Deck", {}, {6, 1, 6})->transform().SetParent(&owner->transform(), false);
    engine::SceneObject* zone = engine::SceneObject::Create(name + "Zone");
    zone->transform().SetParent(&owner->transform(), false);
    zone->transform().SetLocalPosition({0, 1.5f, 0});
    auto* volume = zone->AddComponent<engine::BoxCollider>();
    volume->size = {6, 2, 6};
    volume->isTrigger = true;
    zone->AddComponent<MovingZoneS>();
    return zone;
  }
  /// Waypoint indices in the order the mover reported them, repeats of one index collapsed.
  std::vector<int> ReportedIndices() const {
    std::vector<int> out;
    for (const std::string& l : logLines) {
      const auto at = l.find("Index: ");
      if (at == std::string::npos) continue;
      const int i = std::stoi(l.substr(at + 7));
      if (out.empty() || out.back() != i) out.push_back(i);
    }
    return out;
  }
};

TEST_F(MoversTest, ClosedYoyoPathRunsOutAndBack) {
  const Vector3 a{kMoverLane, 10, 0}, b{kMoverLane, 10, 10}, c{kMoverLane + 10, 10, 10};
  MoveObjectS* m = Mover({a, b, c}, 3);
  m->closedPath = true;
  m->useDebug = true;
  Frames(1);
  EXPECT_TRUE(Near(m->transform().position(), a));
  const std::vector<Vector3> path = m->BuildPath();
  ASSERT_EQ(path.size(), 4u);
  Frames(static_cast<int>(6.2f / player_test::kStep));  // one pass out and one back
  // A, B, C, A on the way out, then A, C, B, A back.
  const std::vector<int> indices = ReportedIndices();
  ASSERT_GE(indices.size(), 7u);
  std::vector<Vector3> visited;
  for (std::size_t i = 0; i < 7; ++i) visited.push_back(path[static_cast<std::size_t>(indices[i])]);
  const std::vector<Vector3> expected{a, b, c, a, c, b, a};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(Near(visited[i], expected[i])) << "stop " << i;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MoversTest, PathOptionsDecideTheStart) {
  struct Case {
    bool closed, reverse;
    std::vector<int> order;  // indices of the authored points
  };
  const std::vector<Vector3> at{{kMoverLane, 20, 0}, {kMoverLane, 20, 5}, {kMoverLane, 20, 10}};
  for (const Case& c : {Case{false, false, {0, 1, 2}}, Case{false, true, {2, 1, 0}},
                        Case{true, false, {0, 1, 2, 0}}, Case{true, true, {0, 2, 1, 0}}}) {
    MoveObjectS* m = Mover(at, 2);
    m->closedPath = c.closed;
    m->reversePath = c.reverse;
    Frames(1);
    const std::vector<Vector3> path = m->BuildPath();
    ASSERT_EQ(path.size(), c.order.size());
    for (std::size_t i = 0; i < path.size(); ++i)
      EXPECT_TRUE(Near(path[i], at[c.order[i]])) << c.reverse << i;
    EXPECT_TRUE(Near(m->transform().position(), at[c.order.front()]))
        << "closed " << c.closed << " reverse " << c.reverse;
    engine::SceneObject::Destroy(&m->sceneObject());
  }
}

TEST_F(MoversTest, TooFewPointsIsReportedAndTheObjectStays) {
  MoveObjectS* m = Mover({{kMoverLane, 30, 0}}, 1);
  m->transform().SetPosition({kMoverLane, 30, 5});
  Frames(30);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("at least two points"), std::string::npos) << errors.front();
  EXPECT_TRUE(Near(m->transform().position(), {kMoverLane, 30, 5}));
  EXPECT_FALSE(m->moveTween().IsActive());
}

TEST_F(MoversTest, YoyoMoverFacesWhereItTravels) {
  MoveObjectS* m = Mover({{kMoverLane, 40, 0}, {kMoverLane + 20, 40, 0}}, 2);
  m->lookAtTarget = true;
  m->rotationSpeed = 30;
  Frames(static_cast<int>(1.0f / player_test::kStep));  // half way out along +x
  EXPECT_GT(m->transform().forward().x, 0.99f);
  // Turned: no ticks until the next waypoint gives it a new heading.
  EXPECT_FALSE(m->ticking());
  Frames(static_cast<int>(2.0f / player_test::kStep));  // half way back
  EXPECT_LT(m->transform().forward().x, -0.99f);
  EXPECT_NEAR(m->transform().forward().y, 0, 1e-4f);
}

TEST_F(MoversTest, TurningGivesWhatASlerpFromTheWorldRotationGives) {
  // Under a turned parent, once just moved (its pose stale) and once settled.
  engine::SceneObject* parent = engine::SceneObject::Create("Parent");
  parent->transform().SetRotation(engine::Quaternion::Euler(3, 41, -7));
  engine::Transform& t = engine::SceneObject::Create("Turner", parent)->transform();
  t.SetLocalRotation(engine::Quaternion::Euler(0, 12.5f, 0));
  const engine::Quaternion target = engine::Quaternion::Euler(0, 130, 0);
  for (const bool justMoved : {true, false, true}) {
    SCOPED_TRACE(justMoved ? "just moved" : "settled");
    if (justMoved) t.SetPosition(t.position() + Vector3{0.25f, 0, 0.5f});
    engine::Transform& twin = engine::SceneObject::Create("Twin", parent)->transform();
    twin.SetLocalRotation(t.localRotation());
    const engine::Quaternion expected = engine::Quaternion::Slerp(twin.rotation(), target, 0.08f);
    MoveObjectS::TurnToward(t, target, 0.08f);
    twin.SetRotation(expected);
    const engine::Quaternion a = t.localRotation(), b = twin.localRotation();
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
  }
}

TEST_F(MoversTest, MoverThatDoesNotTurnNeverTicks) {
  const std::size_t before = rt.scene().frameTickCount();
  MoveObjectS* m = Mover({{kMoverLane, 50, 0}, {kMoverLane, 50, 10}}, 1);
  Frames(static_cast<int>(1.5f / player_test::kStep));  // past a waypoint
  EXPECT_FALSE(m->ticking());
  EXPECT_EQ(rt.scene().frameTickCount(), before);
  EXPECT_TRUE(Near(m->transform().position(), {kMoverLane, 50, 5}, 1.0f));
  EXPECT_EQ(m->transform().rotation(), engine::Quaternion::Identity());
}

TEST_F(MoversTest, PlatformCarriesThePlayerThroughItsMovingZone) {
  MoveObjectS* m = Mover({{kMoverLane, -0.5f, 0}, {kMoverLane, -0.5f, 20}}, 4);
  engine::SceneObject* zone = Platform("Lift", &m->sceneObject());
  Frames(1);
  Place({kMoverLane, 0.1f, 0});
  ASSERT_TRUE(FramesUntil([&] { return player->transform().parent() == &zone->transform(); }, 10));
  Frames(static_cast<int>(2.0f / player_test::kStep));
  // Half way: carried 10 m without a touch of the stick, still standing on the deck.
  EXPECT_NEAR(position().z, 10, 0.5f);
  EXPECT_NEAR(position().x, kMoverLane, 0.1f);
  EXPECT_NEAR(position().y, 0, 0.3f);
  EXPECT_EQ(player->transform().parent(), &zone->transform());
  Frames(static_cast<int>(2.0f / player_test::kStep));
  EXPECT_NEAR(position().z, 20, 0.5f);
}

class ShipTest : public MoversTest {
 protected:
  void SetUp() override {
    MoversTest::SetUp();
    // Revival puts the rider back under the manager, off the ship.
    auto* gameplay = engine::SceneObject::Create("Gameplay")->AddComponent<GameplayManagerS>();
    gameplay->player = player;
    player->transform().SetParent(&gameplay->transform(), true);
    engine::SceneObject* o = engine::SceneObject::Create("Ship");
    auto* volume = o->AddComponent<engine::BoxCollider>();
    volume->size = {6, 2, 6};
    volume->center = {0, 1.5f, 0};
    volume->isTrigger = true;
    guide = engine::SceneObject::Create("Guide");
    guide->transform().SetParent(&o->transform(), false);
    ship = o->AddComponent<ShipS>();
    ship->guide = guide;
    ship->speed = 10;
    ship->rotationSpeed = 20;
    for (Vector3 p : route) ship->movePoints.emplace_back(Point("Route", p, 90));
    zone = Platform("Ship", o);
    Frames(1);
  }
  void Board() {
    Place(berth() + Vector3{0, 0.6f, 0});
    ASSERT_TRUE(FramesUntil([&] { return ship->isMoved; }, 10));
  }
  bool Arrived() const {
    return !ship->moveTween.IsActive() && Near(ship->transform().position(), route.back());
  }
  Vector3 berth() const { return route.front(); }

  const std::vector<Vector3> route{
      {kShipLane, -0.5f, 0}, {kShipLane, -0.5f, 10}, {kShipLane + 10, -0.5f, 10}};
  ShipS* ship = nullptr;
  engine::SceneObject* guide = nullptr;
  engine::SceneObject* zone = nullptr;
};

TEST_F(ShipTest, WaitsAtTheBerthThenSailsOnceCarryingThePlayer) {
  EXPECT_TRUE(Near(ship->transform().position(), berth()));
  EXPECT_TRUE(guide->activeSelf());
  EXPECT_FALSE(ship->isMoved);
  Board();
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_FALSE(ship->GetComponent<engine::BoxCollider>()->enabled());
  // 20 m at 10 m/s.
  ASSERT_TRUE(FramesUntil([&] { return Arrived(); }, static_cast<int>(2.3f / player_test::kStep)));
  Frames(static_cast<int>(1.0f / player_test::kStep));
  EXPECT_TRUE(Near(ship->transform().position(), route.back()));
  EXPECT_GT(ship->transform().forward().x, 0.99f);  // turned onto the last leg
  EXPECT_FALSE(ship->ticking());                    // and idle there
  EXPECT_EQ(player->transform().parent(), &zone->transform());
  EXPECT_NEAR(position().x, kShipLane + 10, 1.0f);
  EXPECT_NEAR(position().z, 10, 1.0f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShipTest, ReviveBringsAnArrivedShipBackToItsBerth) {
  Board();
  ASSERT_TRUE(FramesUntil([&] { return Arrived(); }, static_cast<int>(2.3f / player_test::kStep)));
  player->Die(true);
  Frames(2);
  player->Revive();
  EXPECT_TRUE(Near(ship->transform().position(), berth()));
  EXPECT_TRUE(guide->activeSelf());
  EXPECT_FALSE(ship->isMoved);
  EXPECT_TRUE(ship->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(ship->ticking());
  Frames(static_cast<int>(0.5f / player_test::kStep));
  EXPECT_GT(ship->transform().forward().x, 0.9f);  // back to the berth's heading
  EXPECT_TRUE(Near(ship->transform().position(), berth()));
}

TEST_F(ShipTest, ResetterVolumeSendsTheShipBackAndOnlyThePlayerTriggersIt) {
  engine::SceneObject* r = engine::SceneObject::Create("Reseter");
  r->transform().SetPosition({kShipLane + 30, 1, 0});
  auto* volume = r->AddComponent<engine::BoxCollider>();
  volume->size = {4, 2, 4};
  volume->isTrigger = true;
  r->AddComponent<TransportReseterS>()->transporter = ship;
  // Something else falling through the volume does nothing.
  engine::SceneObject* crate = Box("Crate", {kShipLane + 30, 1, 0}, {1, 1, 1});
  crate->AddComponent<engine::Rigidbody>();
  Board();
  Frames(static_cast<int>(1.0f / player_test::kStep));
  EXPECT_TRUE(ship->isMoved);
  EXPECT_FALSE(Near(ship->transform().position(), berth()));
  Place({kShipLane + 30, 0.6f, 0});
  ASSERT_TRUE(FramesUntil([&] { return !ship->isMoved; }, 10));
  EXPECT_TRUE(Near(ship->transform().position(), berth()));
  EXPECT_TRUE(guide->activeSelf());
}

}  // namespace
