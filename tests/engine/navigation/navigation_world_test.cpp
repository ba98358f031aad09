/*
 * Runs navigation in a live runtime: the tests lay out platforms, surfaces, links, obstacles and
 * agents, rebuild the mesh and probe it with points and paths. Changes to the ground reach the
 * mesh only through a rebuild, while enabling or disabling a surface or link switches its piece in
 * the mesh already in use. A rebuild either runs in one call or is begun, left to a worker and
 * finished later. Log lines above Info level gather in problems, which lets the tests count
 * exactly what was reported.
 */
#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/navigation/nav_mesh_modifier.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "navigation_fixture.h"

namespace nav_test {
namespace {

using engine::NavigationWorld;
using engine::NavPath;
using engine::SceneObject;
using engine::Vector3;

constexpr int kAll = engine::kNavAllAreas;

// The 0.3 m reach applies in every direction, so a point expected to be off the mesh must be
// further than that from any walkable ground.
bool OnMesh(NavigationWorld& w, Vector3 p) { return w.SamplePosition(p, 0.3f, kAll).has_value(); }

TEST_F(NavFixture, SurfacesTakeSolidStaticCollidersWhoseCentreIsInTheirVolume) {
  // Every candidate is a 2 x 2 m top at y = 0, 4 m from the next, along x.
  Surface("surface", {-1, -2, -2}, {40, 2, 2})->layerMask = engine::LayerMask::Of({0, 8});
  struct Case {
    const char* name;
    std::function<void(float x)> make;
    bool walkable;
    // Only the box outside the volume needs this: it spans z = 1.5 to 4.5, so its centre, 3, is
    // past the volume's side at z = 2, although the box reaches in. Its top is probed at z = 2.5.
    float probeZ = 0;
  };
  const Case cases[] = {
      {"box", [&](float x) { Platform("box", x - 1, -1, x + 1, 1); }, true},
      {"box on layer 8", [&](float x) { Platform("box8", x - 1, -1, x + 1, 1)->sceneObject().SetLayer(8); },
       true},
      {"box on layer 3, not in the mask",
       [&](float x) { Platform("box3", x - 1, -1, x + 1, 1)->sceneObject().SetLayer(3); }, false},
      {"trigger", [&](float x) { Platform("trigger", x - 1, -1, x + 1, 1)->isTrigger = true; }, false},
      {"disabled collider", [&](float x) { Platform("off", x - 1, -1, x + 1, 1)->SetEnabled(false); }, false},
      {"on a rigidbody",
       [&](float x) {
         // Kinematic, so the box would stay where it is; having a rigidbody at all is what keeps
         // it out of the mesh.
         auto* rb = Platform("body", x - 1, -1, x + 1, 1)->sceneObject().AddComponent<engine::Rigidbody>();
         rb->SetIsKinematic(true);
       },
       false},
      {"under a modifier that ignores it",
       [&](float x) {
         SceneObject* deck = SceneObject::Create("deck");
         // Left at its defaults and put on the parent, so it has to act on the colliders below it.
         deck->AddComponent<engine::NavMeshModifier>();
         Platform("piece", x - 1, -1, x + 1, 1, deck);
       },
       false},
      {"centre outside the volume (it reaches in)",
       [&](float x) { Platform("outside", x - 1, 1.5f, x + 1, 4.5f); }, false, 2.5f},
      {"half-size box under a parent scaled twice",
       [&](float x) {
         SceneObject* parent = SceneObject::Create("scaled");
         parent->transform().SetLocalScale({2, 1, 2});
         parent->transform().SetPosition({x, 0, 0});
         engine::BoxCollider* box = Platform("half", -0.5f, -0.5f, 0.5f, 0.5f, parent);
         // Platform set a world position around x = 0; the local one brings the box under its
         // parent at x. The parent doesn't scale y, so the top stays at y = 0.
         box->transform().SetLocalPosition({0, -0.5f, 0});
       },
       true},
      {"mesh collider",
       [&](float x) {
         SceneObject* o = SceneObject::Create("mesh");
         o->transform().SetPosition({x, 0, 0});
         auto* m = o->AddComponent<engine::MeshCollider>();
         // Wound so that both triangles face up, as downward faces give no ground.
         m->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
         m->indices = {0, 1, 2, 0, 2, 3};
       },
       true},
  };
  float x = 0;
  // All candidates stand in one scene and share one build. The second loop steps x in the same
  // order to find each again: the fourth one, the trigger, is at x = 12.
  for (const Case& c : cases) {
    c.make(x);
    x += 4;
  }
  Build();
  x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnMesh(world(), {x, 0, c.probeZ}), c.walkable);
    // The scaled box is 2 m wide: its corner region is walkable too (the radius keeps 0.4 m clear).
    if (c.walkable) {
      // Half the width less the radius is 1 - 0.4 = 0.6 m, which covers this point. If the
      // parent's scale were lost, only 0.1 m would be left, and the point, about 0.57 m from
      // there, would be out of reach.
      EXPECT_TRUE(OnMesh(world(), {x + 0.5f, 0, 0.5f}));
    }
    x += 4;
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(NavFixture, BoxesTurnedOrMirroredStillFaceUp) {
  // Turning a box over puts its bottom face on top, and a negative scale reverses the winding of
  // its triangles. Either could leave the upper face pointing down and so unwalkable.
  struct Case {
    const char* name;
    Vector3 euler;
    Vector3 scale;
  };
  const Case cases[] = {
      {"turned about y", {0, 90, 0}, {1, 1, 1}},
      {"upside down", {180, 0, 0}, {1, 1, 1}},
      {"mirrored on x", {0, 0, 0}, {-1, 1, 1}},
  };
  Surface("surface", {-20, -3, -20}, {20, 3, 20});
  float z = -12;
  for (const Case& c : cases) {
    SceneObject* o = SceneObject::Create(c.name);
    o->transform().SetPosition({0, -0.5f, z});
    o->transform().SetLocalEulerAngles(c.euler);
    o->transform().SetLocalScale(c.scale);
    // 8 m along x and 2 m along z before the turn.
    o->AddComponent<engine::BoxCollider>()->size = {8, 1, 2};
    z += 12;
  }
  Build();
  z = -12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 8 m side reaches 4 m from the centre, or 3.6 m less the radius, so a probe 3 m out hits
    // along the long side and misses along the 2 m side. A quarter turn about y swaps the two.
    const bool turned = c.euler.y != 0;
    EXPECT_TRUE(OnMesh(world(), {0, 0, z}));
    EXPECT_EQ(OnMesh(world(), {3, 0, z}), !turned);
    EXPECT_EQ(OnMesh(world(), {0, 0, z + 3}), turned);
    z += 12;
  }
}

// Two platforms joined edge to edge (surfaces A and B) and a third beyond a 2 m gap with a link (C).
class PieceFixture : public NavFixture {
 protected:
  // Builds nothing itself: each test calls Build when it is ready, so it can change the scene
  // first. The link's ends lie 1 m inside B and C.
  PieceFixture() {
    Platform("a", 0, 0, 10, 4);
    Platform("b", 10, 0, 20, 4);
    Platform("c", 22, 0, 30, 4);
    a = Surface("A", {0, -2, 0}, {10, 2, 4});
    b = Surface("B", {10, -2, 0}, {20, 2, 4});
    c = Surface("C", {22, -2, 0}, {30, 2, 4});
    link = Link("link", {19, 0, 2}, {23, 0, 2});
  }
  // Starts on A each time, so a goal on B needs surface B and a goal on C needs B, the link and C.
  // False covers both no path and a path that ends early.
  bool Complete(Vector3 to) { return world().FindPath({2, 0, 2}, to, kAll, path) && path.complete; }
  // Plain pointers into the scene: once a test has destroyed one of these, it must not use it
  // again.
  engine::NavMeshSurface *a, *b, *c;
  engine::NavMeshLink* link;
  NavPath path;
};

TEST_F(PieceFixture, EnablingAndDisablingSwitchesTheirPiece) {
  Build();
  ASSERT_TRUE(Complete({28, 0, 2}));
  EXPECT_GT(std::count_if(path.corners.begin(), path.corners.end(), [](Vector3 p) { return p.x > 18.5f; }),
            0);
  struct Case {
    const char* name;
    std::function<void(bool on)> set;
    Vector3 to;
  };
  const Case cases[] = {
      {"surface B disabled", [&](bool on) { b->SetEnabled(on); }, {15, 0, 2}},
      {"surface B's object inactive", [&](bool on) { b->sceneObject().SetActive(on); }, {15, 0, 2}},
      {"link disabled", [&](bool on) { link->SetEnabled(on); }, {28, 0, 2}},
  };
  // There is no rebuild in this loop: each switch has to take effect on the mesh built above, in
  // both directions.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.set(false);
    EXPECT_FALSE(Complete(k.to));
    EXPECT_TRUE(Complete({8, 0, 2})) << "the rest stays";
    k.set(true);
    EXPECT_TRUE(Complete(k.to));
  }
  // A piece whose surface is gone stays out until the next build.
  SceneObject::Destroy(b);
  Steps(1);
  EXPECT_FALSE(Complete({15, 0, 2}));
}

TEST_F(PieceFixture, DisabledPiecesStartSwitchedOffAfterARebuild) {
  c->SetEnabled(false);
  Build();
  EXPECT_TRUE(Complete({15, 0, 2}));
  EXPECT_FALSE(Complete({28, 0, 2}));
  // No build follows, so C must have been in the mesh all along, only switched off.
  c->SetEnabled(true);
  EXPECT_TRUE(Complete({28, 0, 2}));
}

// Built on a worker: the mesh before serves until FinishRebuild, and the new one is of the scene as it was
// at BeginRebuild (a piece whose component went meanwhile starts switched off).
TEST_F(PieceFixture, ABuildOnAWorkerIsOfTheSceneAtItsStartAndServesOnceFinished) {
  c->SetEnabled(false);
  Build();
  // Kept only to compare addresses while the build is pending; the mesh may be gone once
  // FinishRebuild has put the new one in place.
  const engine::NavMesh* before = world().mesh();
  ASSERT_FALSE(Complete({28, 0, 2}));
  c->SetEnabled(true);
  // Exists when the build starts and is destroyed before it is finished, while its surface stays.
  // Late, further down, is the opposite: added only after the start.
  engine::BoxCollider* far = Platform("far", 40, 0, 50, 4);
  Surface("Far", {40, -2, 0}, {50, 2, 4});

  world().BeginRebuild();
  EXPECT_TRUE(world().RebuildPending());
  // Changed after the start: not in this build.
  SceneObject::Destroy(&far->sceneObject());
  Platform("late", 60, 0, 70, 4);
  Surface("Late", {60, -2, 0}, {70, 2, 4});
  // However far the worker has come by now, frames alone must not bring in the new mesh.
  Steps(3);
  EXPECT_EQ(world().mesh(), before);
  EXPECT_TRUE(Complete({28, 0, 2})) << "the mesh before, with its pieces switched as they are now";
  EXPECT_FALSE(OnMesh(world(), {45, 0, 2}));
  // The gathered scene still holds B, so its ground is in the new mesh, but no component is left
  // to switch its piece on.
  SceneObject::Destroy(b);
  Steps(1);

  const engine::NavigationBuildReport report = world().FinishRebuild();
  EXPECT_TRUE(report.built) << report.error;
  EXPECT_FALSE(world().RebuildPending());
  EXPECT_TRUE(OnMesh(world(), {45, 0, 2})) << "gathered at the start";
  EXPECT_FALSE(OnMesh(world(), {65, 0, 2})) << "added after the start";
  EXPECT_FALSE(Complete({15, 0, 2})) << "surface B went while the mesh was built";
  EXPECT_TRUE(Complete({8, 0, 2}));
  EXPECT_TRUE(problems.empty()) << problems.front();

  // Nothing pending: nothing to do.
  EXPECT_FALSE(world().FinishRebuild().built);
  EXPECT_TRUE(OnMesh(world(), {45, 0, 2}));
}

TEST_F(NavFixture, CarvedObstaclePathsGoAroundIt) {
  Platform("floor", 0, -5, 10, 5);
  Surface("surface", {0, -2, -5}, {10, 2, 5});
  SceneObject* o = SceneObject::Create("pillar");
  o->transform().SetPosition({5, 0.5f, 0});
  auto* obstacle = o->AddComponent<engine::NavMeshObstacle>();
  // Covers x = 4.5 to 5.5 and z = -3 to 3 at yaw 0. At 90 degrees it covers x = 2 to 8 and z =
  // -0.5 to 0.5, so the blocked and free points of the two cases swap.
  obstacle->size = {1, 2, 6};
  NavPath path;
  struct Case {
    const char* name;
    float yaw;
    bool carving;
    Vector3 blocked, free;
  };
  const Case cases[] = {
      {"across the way", 0, true, {5, 0, 2.5f}, {2.5f, 0, 0}},
      {"turned along the way", 90, true, {2.5f, 0, 0}, {5, 0, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o->transform().SetEulerAngles({0, c.yaw, 0});
    Build();
    // Carved with the agent radius kept clear around it.
    EXPECT_FALSE(OnMesh(world(), c.blocked));
    // This point lies on the pillar's outline, at (5.5, 3) for the first case and (3, 0.5) for the
    // second, so only the clearance around the pillar keeps it off the mesh. The small reach stops
    // it from finding the ground beyond.
    EXPECT_FALSE(world().SamplePosition(c.blocked + Vector3{0.5f, 0, 0.5f}, 0.05f, kAll).has_value());
    EXPECT_TRUE(OnMesh(world(), c.free));
  }
  o->transform().SetEulerAngles({0, 0, 0});
  Build();
  ASSERT_TRUE(world().FindPath({1, 0, 0}, {9, 0, 0}, kAll, path));
  ASSERT_TRUE(path.complete);
  // The straight way is 8 m. Going out to about z = 3.4, past the pillar and back makes about 11
  // m.
  EXPECT_GT(engine::PathLength(path.corners), 10.0f) << "around the 6 m wide pillar, not through it";
  for (Vector3 p : path.corners) {
    // The pillar ends at |z| = 3; the radius (0.4) is kept clear to within a cell and Recast's
    // simplification.
    if (std::abs(p.x - 5) < 0.9f) {
      EXPECT_GT(std::abs(p.z), 3.4f - 0.25f);
    }
  }

  // The obstacle stays in the scene, but the mesh now runs on beneath it, so the path is straight
  // again.
  obstacle->carving = false;
  Build();
  ASSERT_TRUE(world().FindPath({1, 0, 0}, {9, 0, 0}, kAll, path));
  EXPECT_NEAR(engine::PathLength(path.corners), 8.0f, 0.1f);
}

TEST_F(NavFixture, BadInputIsOneLineAndNothingBreaks) {
  // No surface at all.
  engine::NavigationBuildReport report = world().Rebuild();
  EXPECT_FALSE(report.built);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no NavMeshSurface"), std::string::npos) << problems[0];
  EXPECT_EQ(world().mesh(), nullptr);
  NavPath path;
  EXPECT_FALSE(world().FindPath({0, 0, 0}, {1, 0, 0}, kAll, path));
  // Made while there is no mesh and kept to the end of the test: SetDestination must refuse,
  // frames must pass without harm, and the first build that succeeds must place it.
  engine::NavMeshAgent* agent = Agent("agent", {2, 0, 2});
  EXPECT_FALSE(agent->SetDestination({5, 0, 2}));
  Steps(10);

  // A surface with nothing in it: the builder's error, once; the mesh stays null.
  problems.clear();
  Surface("empty", {0, -2, 0}, {10, 2, 4});
  report = world().Rebuild();
  EXPECT_FALSE(report.built);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no walkable triangles"), std::string::npos) << problems[0];
  EXPECT_EQ(world().mesh(), nullptr);
  Steps(10);

  // A link with an end in the air, a link with no width and a surface with an area out of range.
  problems.clear();
  // Lies in the volume of the surface named empty from the step before, which is why this build
  // has ground and succeeds.
  Platform("floor", 0, 0, 10, 4);
  SceneObject* holder = SceneObject::Create("stage");
  engine::NavMeshLink* dangling = Link("dangling", {5, 0, 2}, {5, 0, 30});
  // Given a parent so that the message has to show the whole path, stage/dangling, and not just
  // the name.
  dangling->sceneObject().transform().SetParent(&holder->transform());
  Link("thin", {2, 0, 2}, {8, 0, 2})->width = 0;
  Surface("odd", {20, -2, 0}, {30, 2, 4})->area = 20;
  report = world().Rebuild();
  EXPECT_TRUE(report.built);
  // The link without width is reported in the log but not here: this list is for links whose ends
  // found no ground.
  ASSERT_EQ(report.unattachedLinks.size(), 1u);
  EXPECT_EQ(report.unattachedLinks[0].Get(), dangling);
  // The order is fixed: surfaces first, then links as they are gathered, and loose ends last,
  // since those are known only after the mesh is built.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("surface odd has area 20"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("link thin has width 0"), std::string::npos) << problems[1];
  EXPECT_EQ(problems[2], "navigation: link stage/dangling has an end off the mesh");
  Steps(10);
  EXPECT_TRUE(agent->isOnNavMesh()) << "placed by the successful build";
  EXPECT_TRUE(agent->SetDestination({8, 0, 2}));
}

TEST_F(NavFixture, TemplatesNameTheComponentsByClass) {
  engine::RegisterNavigationTypes();
  for (const char* name :
       {"NavMeshSurface", "NavMeshLink", "NavMeshObstacle", "NavMeshModifier", "NavMeshAgent"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(engine::TypeRegistry::Find(name), nullptr);
  }
}

}  // namespace
}  // namespace nav_test
