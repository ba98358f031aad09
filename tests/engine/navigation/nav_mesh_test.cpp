/*
 * Builds navigation meshes from small hand-made ground, where every expected answer can be worked
 * out on paper, and puts the queries and the builder's errors to the test. The fixture builds one
 * course of two platforms and a one-way link anew for each test, then the tests ask it for paths,
 * nearest points, rays and link ends. The later tests make their own input instead, to look at
 * surface height, long paths and loose links, or spoil one field at a time and compare the error
 * text.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/navigation/nav_mesh_builder.h"

namespace engine {
namespace {

// A flat top face from (x0, z0) to (x1, z1) at height y, wound so that its normal points up.
void AddPlatform(NavMeshBuildInput& in, float x0, float z0, float x1, float z1, float y, std::uint8_t area,
                 int piece) {
  // Taken before the insert, so the triangles index this platform's own four vertices however many
  // platforms were added before it.
  const int base = static_cast<int>(in.vertices.size());
  in.vertices.insert(in.vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
  in.triangles.push_back({base, base + 1, base + 2, area, piece});
  in.triangles.push_back({base, base + 2, base + 3, area, piece});
}

// No platform uses this number (they are pieces 0 and 1), so the link can be switched off without
// taking ground with it.
constexpr int kLinkPiece = 7;
// A mask has one bit per area number: area 1 is bit 1, which gives 2.
constexpr int kAreaOneMask = 1 << 1;

// Two platforms 2 m apart; the far one is area 1, and one link jumps the gap.
NavMeshBuildInput GapCourse() {
  NavMeshBuildInput in;
  AddPlatform(in, 0, 0, 10, 4, 0, kNavWalkableArea, 0);
  AddPlatform(in, 12, 0, 22, 4, 0, 1, 1);
  // Both ends lie 1 m inside the platforms' facing edges (x = 10 and x = 12), so they still meet
  // the mesh after the agent radius is taken off. The 42 is the user id that the link test reads
  // back.
  in.links.push_back({{9, 0, 2}, {13, 0, 2}, 0.5f, false, kNavWalkableArea, kLinkPiece, 42});
  return in;
}

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh_ = BuildNavMesh(GapCourse(), error_);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use mesh_
    // without a null check.
    ASSERT_NE(mesh_, nullptr) << error_;
  }
  std::string error_;
  std::unique_ptr<NavMesh> mesh_;
  NavPath path_;
};

// Looks at all corners and not at their order; the distance counts height as well.
bool HasCornerNear(const NavPath& path, Vector3 p) {
  for (const Vector3& c : path.corners) {
    if (Vector3::Distance(c, p) < 0.3f) return true;
  }
  return false;
}

TEST_F(NavMeshTest, PathCrossesTheGapOnItsLink) {
  ASSERT_TRUE(mesh_->FindPath({2, 0, 2}, {20, 0, 2}, kNavAllAreas, path_));
  EXPECT_TRUE(path_.complete);
  EXPECT_TRUE(HasCornerNear(path_, {9, 0, 2}));
  EXPECT_TRUE(HasCornerNear(path_, {13, 0, 2}));
  EXPECT_NEAR(path_.corners.back().x, 20, 0.1f);
  // Start, link and goal all lie on z = 2, so the way is straight: 20 - 2 = 18 m, the 4 m link
  // included.
  EXPECT_NEAR(PathLength(path_.corners), 18, 0.2f);
  // The link runs one way only.
  ASSERT_TRUE(mesh_->FindPath({20, 0, 2}, {2, 0, 2}, kNavAllAreas, path_));
  // FindPath still returns true here: a goal that can't be reached gives a path that ends early.
  // Callers must look at complete as well as at the result.
  EXPECT_FALSE(path_.complete);
}

TEST_F(NavMeshTest, DisabledPieceOrExcludedAreaLeavesOnlyAPartialPath) {
  struct Case {
    const char* name;
    int disabledPiece;  // -1: none
    int areaMask;
    bool complete;
  };
  // Mask 1 admits the near platform and the link but not the far platform, which is area 1; 1 | 2
  // = 3 admits them all. Piece 99 belongs to nothing in the course, so switching it off must not
  // cost the path anything.
  const Case cases[] = {
      {"all areas", -1, kNavAllAreas, true},
      {"walkable and area 1", -1, 1 | kAreaOneMask, true},
      {"walkable only", -1, 1, false},
      {"link piece off", kLinkPiece, kNavAllAreas, false},
      {"far platform off", 1, kNavAllAreas, false},
      {"unrelated piece off", 99, kNavAllAreas, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.disabledPiece >= 0) mesh_->SetPieceEnabled(c.disabledPiece, false);
    const bool found = mesh_->FindPath({2, 0, 2}, {20, 0, 2}, c.areaMask, path_);
    // No path at all and a partial path both count as not complete.
    EXPECT_EQ(found && path_.complete, c.complete);
    if (found && !c.complete) {
      // It stops short on the near platform instead of running through the gap.
      EXPECT_LT(path_.corners.back().x, 10.5f);
    }
    // All rows share one mesh, so each must switch its piece back on or the next row would start
    // with it off.
    if (c.disabledPiece >= 0) {
      EXPECT_FALSE(mesh_->IsPieceEnabled(c.disabledPiece));
      mesh_->SetPieceEnabled(c.disabledPiece, true);
      EXPECT_TRUE(mesh_->IsPieceEnabled(c.disabledPiece));
    }
  }
  ASSERT_TRUE(mesh_->FindPath({2, 0, 2}, {20, 0, 2}, kNavAllAreas, path_));
  EXPECT_TRUE(path_.complete) << "re-enabled pieces must carry paths again";
}

TEST_F(NavMeshTest, SamplePositionFindsOnlyAllowedSurfaceWithinReach) {
  struct Case {
    Vector3 position;
    float maxDistance;
    int areaMask;
    bool found;
  };
  // Height counts towards the reach: 0.5 m above the ground is found with reach 1, 0.9 m above is
  // not with reach 0.5. The point at x = 11 is in the middle of the gap, 1 m from either platform
  // and a little more from the trimmed mesh, so 0.5 misses and 2 reaches.
  const Case cases[] = {
      {{5, 0.5f, 2}, 1, kNavAllAreas, true},
      {{5, 10, 2}, 1, kNavAllAreas, false},
      {{11, 0, 2}, 0.5f, kNavAllAreas, false},
      {{11, 0, 2}, 2, kNavAllAreas, true},
      {{17, 0, 2}, 1, 1, false},
      {{17, 0, 2}, 1, kAreaOneMask, true},
      {{5, 0, 2}, 1, kAreaOneMask, false},
      {{5, 0.9f, 2}, 0.5f, kNavAllAreas, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position.x << "," << c.position.y << " r " << c.maxDistance);
    const std::optional<Vector3> p = mesh_->SamplePosition(c.position, c.maxDistance, c.areaMask);
    ASSERT_EQ(p.has_value(), c.found);
    if (p) {
      EXPECT_NEAR(p->y, 0, 0.2f);
      EXPECT_LE(Vector3::Distance(*p, c.position), c.maxDistance);
    }
  }
}

TEST_F(NavMeshTest, RaycastStopsAtTheEdgeOrRunsItsLength) {
  // The direction need not have unit length. The ray leaves z = 2 along z and meets the platform's
  // side long before its 10 m are used up, so only z may change.
  const std::optional<NavRaycastResult> blocked = mesh_->Raycast({5, 0, 2}, {0, 0, 3}, 10, kNavAllAreas);
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->hit);
  // The edge lies an agent radius inside the platform's side at z = 4.
  EXPECT_NEAR(blocked->point.z, 3.6f, 0.25f);
  EXPECT_NEAR(blocked->point.x, 5, 0.01f);

  // From x = 5 the 2 m end at x = 7, short of the platform's end at x = 10. A ray that hits
  // nothing still gives a result with its end point; only a start off the mesh gives none.
  const std::optional<NavRaycastResult> free = mesh_->Raycast({5, 0, 2}, {1, 0, 0}, 2, kNavAllAreas);
  ASSERT_TRUE(free);
  EXPECT_FALSE(free->hit);
  EXPECT_NEAR(free->point.x, 7, 0.01f);

  EXPECT_FALSE(mesh_->Raycast({5, 20, 2}, {1, 0, 0}, 2, kNavAllAreas)) << "start off the mesh";
}

TEST_F(NavMeshTest, LinksHandBackTheirUserIdAndWhereTheyMeetTheGround) {
  const dtNavMesh& detour = *mesh_->detour();
  const dtMeshTile* tile = detour.getTile(0);
  ASSERT_EQ(tile->header->offMeshConCount, 1);
  engine::NavLinkEnds ends;
  // A Detour polygon reference is the tile's base with the polygon's index in its low bits, so
  // or-ing in the index names the link's polygon. The base alone names polygon 0, which is ground,
  // as Detour stores link polygons after the ground ones.
  ASSERT_TRUE(mesh_->LinkOfPolygon(detour.getPolyRefBase(tile) | tile->offMeshCons[0].poly, ends));
  EXPECT_EQ(ends.userId, 42u);
  EXPECT_NEAR(ends.start.x, 9, 0.01f);
  EXPECT_NEAR(ends.end.x, 13, 0.01f);
  EXPECT_FALSE(mesh_->LinkOfPolygon(detour.getPolyRefBase(tile), ends)) << "a ground polygon";
}

TEST(NavMeshBuild, TheSurfaceLiesOnTheGround) {
  // Flat ground at a height off the cell grid, then a 3 m climb over 10 m (which needs detail vertices);
  // also with the fewest detail samples (0 once crashed Recast).
  struct Case {
    float top, detailSampleDistance;
  };
  for (const Case c : {Case{0, 6}, Case{0.37f, 6}, Case{0.37f, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.top << ", samples every " << c.detailSampleDistance);
    const float top = c.top;
    NavMeshBuildInput in;
    in.settings.detailSampleDistance = c.detailSampleDistance;
    in.vertices = {{0, top, 0}, {0, top, 4}, {10, top, 4}, {10, top, 0}, {20, top + 3, 4}, {20, top + 3, 0}};
    // The slope's triangles reuse vertices 2 and 3 of the flat part, so the two join without a gap
    // at x = 10.
    in.triangles = {{0, 1, 2}, {0, 2, 3}, {3, 2, 4}, {3, 4, 5}};
    std::string error;
    const std::unique_ptr<NavMesh> mesh = BuildNavMesh(in, error);
    ASSERT_NE(mesh, nullptr) << error;
    for (const float x : {5.0f, 12.5f, 17.5f}) {
      // The climb is 3 m over 10 m, or 0.3 per metre: x = 12.5 lies 0.75 m above top and x = 17.5
      // lies 2.25 m above it.
      const float ground = x <= 10 ? top : top + (x - 10) * 0.3f;
      // The reach of 1 m is far wider than the tolerance below, so a surface at a wrong height
      // shows up as a height difference and not just as a point not found.
      const std::optional<Vector3> p = mesh->SamplePosition({x, ground, 2}, 1, kNavAllAreas);
      ASSERT_TRUE(p);
      // Half a cell height either way.
      EXPECT_NEAR(p->y, ground, in.settings.cellHeight * 0.5f + 0.01f) << "at x " << x;
    }
  }
}

TEST(NavMeshBuild, APathLongerThanTheQueryBuffersIsNotComplete) {
  // 140 stepping stones, each linked to the next: more polygons than one query holds.
  NavMeshBuildInput in;
  for (int i = 0; i < 140; ++i) {
    const float x = 3.0f * static_cast<float>(i);
    // Stones are 2 m long and start 3 m apart, which leaves gaps of 1 m. Each link runs from 0.5 m
    // inside one stone to 0.5 m inside the next: for i = 1, from x = 1.5 to x = 3.5.
    AddPlatform(in, x, 0, x + 2, 2, 0, kNavWalkableArea, 0);
    if (i > 0) in.links.push_back({{x - 1.5f, 0, 1}, {x + 0.5f, 0, 1}, 0.3f, false, kNavWalkableArea, 0, 0});
  }
  std::string error;
  const std::unique_ptr<NavMesh> mesh = BuildNavMesh(in, error);
  ASSERT_NE(mesh, nullptr) << error;
  // A loose link would also cut the path short, so that cause is ruled out before the length is
  // tested.
  ASSERT_TRUE(mesh->UnattachedLinks().empty());
  NavPath path;
  ASSERT_TRUE(mesh->FindPath({1, 0, 1}, {3.0f * 40 + 1, 0, 1}, kNavAllAreas, path));
  EXPECT_TRUE(path.complete) << "a shorter run of the same stones is reachable";
  ASSERT_TRUE(mesh->FindPath({1, 0, 1}, {3.0f * 139 + 1, 0, 1}, kNavAllAreas, path));
  EXPECT_FALSE(path.complete);
}

TEST(NavMeshBuild, LinksWithAnEndOffTheMeshAreReported) {
  NavMeshBuildInput in = GapCourse();
  in.links.push_back({{5, 0, 2}, {5, 0, 30}, 0.5f, true, kNavWalkableArea, 0, 1});    // end far away
  in.links.push_back({{11, 0, 2}, {15, 0, 2}, 0.5f, false, kNavWalkableArea, 0, 2});  // starts in the gap
  in.links.push_back({{9, 0, 1}, {13, 0, 1}, 0.5f, true, kNavWalkableArea, 0, 3});
  std::string error;
  const std::unique_ptr<NavMesh> mesh = BuildNavMesh(in, error);
  ASSERT_NE(mesh, nullptr) << error;
  // The course's own link is number 0, so the two loose ones are 1 and 2, and link 3, with both
  // ends on the ground, must not be listed. Loose links don't fail the build.
  EXPECT_EQ(mesh->UnattachedLinks(), (std::vector<int>{1, 2}));
}

TEST(NavMeshBuild, BadInputIsOneClearError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* expected;
    // Changes one thing in a fresh course, so the error can only come from that change.
    std::function<void(NavMeshBuildInput&)> spoil;
  };
  const Case cases[] = {
      {"no walkable triangles", [](NavMeshBuildInput& in) { in = {}; }},
      {"triangle 1 indexes a vertex", [](NavMeshBuildInput& in) { in.triangles[1].c = 99; }},
      {"vertex 2 is not a finite", [nan](NavMeshBuildInput& in) { in.vertices[2].y = nan; }},
      {"has area 16", [](NavMeshBuildInput& in) { in.triangles[0].area = 16; }},
      {"link 0", [](NavMeshBuildInput& in) { in.links[0].radius = 0; }},
      {"faces up",
       [](NavMeshBuildInput& in) {
         // Swapping two corners turns each triangle's normal downwards, which leaves no floor to
         // walk on.
         for (NavTriangle& t : in.triangles) std::swap(t.b, t.c);
       }},
      {"agent radius is taken off",
       [](NavMeshBuildInput& in) {
         // Taking 3 m off both sides uses up the platforms' 4 m width. The link goes too, so that
         // the ground alone is at issue.
         in.settings.agentRadius = 3;
         in.links.clear();
       }},
      {"settings out of range", [](NavMeshBuildInput& in) { in.settings.cellSize = 0; }},
      {"too large", [](NavMeshBuildInput& in) { in.vertices[0].x = -1e6f; }},
      {"too large", [](NavMeshBuildInput& in) { in.vertices[0].x = -1e30f; }},
      {"in height", [](NavMeshBuildInput& in) { in.vertices[0].y = 1000; }},
      {"agentHeight = 1e+30", [](NavMeshBuildInput& in) { in.settings.agentHeight = 1e30f; }},
      {"maxEdgeLength = inf",
       [](NavMeshBuildInput& in) { in.settings.maxEdgeLength = std::numeric_limits<float>::infinity(); }},
      {"and is 200 wide", [](NavMeshBuildInput& in) { in.settings.agentRadius = 40; }},
      {"obstacle 0 has a non-finite",
       [nan](NavMeshBuildInput& in) {
         in.obstacles.push_back({{nan, 0, 0}, {1, 1, 1}, {}});
       }},
      {"obstacle 0 lies or reaches",
       [](NavMeshBuildInput& in) {
         // The centre is on the near platform; it is the size that carries the obstacle out of
         // range.
         in.obstacles.push_back({{5, 0, 2}, {1e7f, 1, 1}, {}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    NavMeshBuildInput in = GapCourse();
    c.spoil(in);
    std::string error;
    EXPECT_EQ(BuildNavMesh(in, error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
