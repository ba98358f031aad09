/*
 * Checks path lengths, nearest and furthest choices, sampling and straight moves on a navigation
 * mesh. The floors form a U, so two points can be close in a straight line and far apart on foot,
 * which separates the navigation helpers from the plain distance ones. Tests on the mesh call
 * Build first and then only query it. The last test skips the mesh to pin down what each helper
 * returns without one.
 */
#include "kodo/geometry/navigation_extension.h"

#include <vector>

#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "geometry_fixture.h"
#include "kodo/geometry/transform_extension.h"

namespace geometry_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using KodoExtension::NavigationExtension;
using KodoExtension::TransformExtension;

// A U of floors (tops at y = 0): A along x at z 0..4, a bridge at the far end, B back along z 6..10.
// An island off to the side, and a floor of area 1 (not walkable for mask 1).
class NavExtensionFixture : public GeometryFixture {
 protected:
  // Takes two opposite corners in x and z and turns them into a centre and a size: A, from (0, 0)
  // to (20, 4), is centred at (10, 2). The box is 1 thick and centred at y -0.5, which puts its
  // top at 0.
  void Floor(const char* name, float x0, float z0, float x1, float z1, int area = 0) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition({(x0 + x1) * 0.5f, -0.5f, (z0 + z1) * 0.5f});
    o->AddComponent<engine::BoxCollider>()->size = {x1 - x0, 1, z1 - z0};
    // A separate object, because the surface is centred on the floor's top at y 0 and the box half
    // a unit below it.
    engine::SceneObject* s = engine::SceneObject::Create(std::string(name) + " surface");
    s->transform().SetPosition({(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f});
    auto* surface = s->AddComponent<engine::NavMeshSurface>();
    surface->size = {x1 - x0, 4, z1 - z0};
    surface->area = area;
  }
  // A and B are 2 m apart in z and joined only at x 16 to 20. The rebuild comes last, once all the
  // floors are in the scene.
  void Build() {
    Floor("A", 0, 0, 20, 4);
    Floor("bridge", 16, 4, 20, 6);
    Floor("B", 0, 6, 20, 10);
    Floor("island", 30, 0, 34, 4);
    Floor("special", 40, 0, 44, 4, 1);
    ASSERT_TRUE(engine::NavigationWorld::Of(rt).Rebuild().built);
  }
};

TEST_F(NavExtensionFixture, PathLengthsFollowTheMeshNotTheStraightLine) {
  Build();
  const Vector3 start{2, 0, 2};
  EXPECT_NEAR(NavigationExtension::TotalPathMagnitude(start, {12, 0, 2}), 10, 0.05f);
  // The straight distance is 6 m, but the way leads at least 14 m out to the bridge, across it and
  // 14 m back.
  EXPECT_GT(NavigationExtension::TotalPathMagnitude(start, {2, 0, 8}), 30) << "round the U";
  // Ends up to 10 m off the walkable area are moved onto it first.
  EXPECT_NEAR(NavigationExtension::TotalPathMagnitude({2, 6, 2}, {12, 0, 2}), 10, 0.05f);
  // A length of 0 also stands for no path, so it cannot be told apart from two equal points.
  EXPECT_EQ(NavigationExtension::TotalPathMagnitude({2, 30, 2}, {12, 0, 2}), 0) << "too far off to move";

  EXPECT_NEAR(TransformExtension::TotalPathMagnitude(*Place("t", start), {12, 0, 2}), 10, 0.05f);
  EXPECT_EQ(TransformExtension::TotalPathMagnitude(*Place("far", {2, 30, 2}), {12, 0, 2}), 0);

  EXPECT_TRUE(NavigationExtension::HasPath(start, {2, 0, 8}));
  EXPECT_FALSE(NavigationExtension::HasPath(start, {32, 0, 2})) << "the island: only a partial path";
  // The end lies 30 m beyond B, too far to be moved onto the mesh.
  EXPECT_FALSE(NavigationExtension::HasPath(start, {2, 0, 40}));
}

TEST_F(NavExtensionFixture, NearestAndFurthestByPath) {
  Build();
  const Vector3 target{2, 0, 2};
  engine::Transform* acrossTheGap = Place("across", {2, 0, 8});  // 6 m away, a long way round
  engine::Transform* ahead = Place("ahead", {12, 0, 2});         // 10 m away, straight
  engine::Transform* lost = Place("lost", {100, 0, 100});        // no path: counts 0
  const std::vector<engine::Transform*> both{acrossTheGap, nullptr, ahead};
  // On foot ahead is 10 m away and the other more than 30. The null entry is skipped.
  EXPECT_EQ(NavigationExtension::GetNearestInNav(both, target), ahead);
  // The same list by straight distance gives the opposite answer, 6 m against 10 m.
  EXPECT_EQ(TransformExtension::Nearest(both, target), acrossTheGap);
  EXPECT_EQ(NavigationExtension::GetNearestInNav(std::vector<engine::Transform*>{acrossTheGap, ahead, lost},
                                                 target),
            lost);
  EXPECT_EQ(NavigationExtension::GetNearestInNav(std::vector<engine::Transform*>{}, target), nullptr);

  // The lengths are 10, over 30 and 4.
  ExpectNear(NavigationExtension::GetFurthestInNav({{12, 0, 2}, {2, 0, 8}, {6, 0, 2}}, target), {2, 0, 8});
  // Equal lengths: the first.
  ExpectNear(NavigationExtension::GetFurthestInNav({{4, 0, 2}, {16, 0, 2}}, {10, 0, 2}), {4, 0, 2});
  // An empty list gives the zero vector, which looks the same as a real point at the origin.
  ExpectNear(NavigationExtension::GetFurthestInNav({}, target), {0, 0, 0});
}

TEST_F(NavExtensionFixture, SamplingAndCastingAlongTheMesh) {
  Build();
  // The point is 0.5 above the floor and within reach, so it drops to y 0. When nothing is in
  // reach the input comes back unchanged.
  ExpectNear(NavigationExtension::SamplePosition({5, 0.5f, 2}, 1), {5, 0, 2}, 0.06f);
  // Area 1 is not walkable; out of reach.
  ExpectNear(NavigationExtension::SamplePosition({42, 0.5f, 2}, 1), {42, 0.5f, 2});
  ExpectNear(NavigationExtension::SamplePosition({5, 5, 2}, 1), {5, 5, 2});

  // The direction need not be of unit length; the eroded edge is at z 3.6.
  const Vector3 blocked = NavigationExtension::GetMovablePoint({10, 0, 2}, {0, 0, 5}, 10);
  // A is 4 wide, and the mesh stops 0.4 short of its edge; the tolerance leaves room for the
  // mesh's own precision.
  EXPECT_NEAR(blocked.z, 3.6f, 0.25f);
  EXPECT_NEAR(blocked.x, 10, 0.01f);
  // The direction is brought to unit length first: 10 + 4 = 14. Multiplied as it is, it would aim
  // for x 22, past the end of the floor.
  ExpectNear(NavigationExtension::GetMovablePoint({10, 0, 2}, {3, 0, 0}, 4), {14, 0, 2}, 0.06f);
  // Off the mesh.
  ExpectNear(NavigationExtension::GetMovablePoint({10, 20, 2}, {1, 0, 0}, 4), {10, 20, 2});

  // The fan starts straight ahead and then alternates sides in steps of 9 degrees: entry 2k - 1 is
  // at -9k and entry 2k at +9k. With k up to 20 that makes 1 + 2 * 20 = 41 points, and the last
  // two both lie straight behind.
  const std::vector<Vector3> fan = NavigationExtension::GetMovablePoints(*Place("looker", {10, 0, 2}), 1);
  ASSERT_EQ(fan.size(), 41u);
  // Gives the expected point 1 m from the looker. The whole circle spans z 1 to 3, inside the
  // mesh, so no edge cuts a move short.
  const auto turned = [](float degrees) {
    return Vector3{10, 0, 2} + Quaternion::AngleAxis(degrees, Vector3::Up()) * Vector3::Forward();
  };
  ExpectNear(fan[0], {10, 0, 3}, 0.06f);
  ExpectNear(fan[1], turned(-9), 0.06f);
  ExpectNear(fan[2], turned(9), 0.06f);
  ExpectNear(fan[39], turned(-180), 0.06f);
  ExpectNear(fan[40], {10, 0, 1}, 0.06f);
}

// Uses the base fixture, so no mesh is ever built. Points come back unchanged and each path length
// is 0.
TEST_F(GeometryFixture, WithoutAMeshNothingMovesAndNoPathHasLength) {
  const Vector3 p{1, 2, 3};
  ExpectNear(NavigationExtension::SamplePosition(p, 5), p);
  EXPECT_EQ(NavigationExtension::TotalPathMagnitude(p, {5, 2, 3}), 0);
  EXPECT_EQ(TransformExtension::TotalPathMagnitude(*Place("t", p), {5, 2, 3}), 0);
  EXPECT_FALSE(NavigationExtension::HasPath(p, {5, 2, 3}));
  ExpectNear(NavigationExtension::GetMovablePoint(p, {1, 0, 0}, 3), p);
  engine::Transform* first = Place("first", {9, 0, 0});
  engine::Transform* second = Place("second", {1, 0, 0});
  // Both lengths are 0, and on a tie the first entry wins, although second is closer in a straight
  // line.
  EXPECT_EQ(NavigationExtension::GetNearestInNav(std::vector<engine::Transform*>{first, second}, p), first);
  ExpectNear(NavigationExtension::GetFurthestInNav({{9, 0, 0}, {1, 0, 0}}, p), {9, 0, 0});
}

}  // namespace
}  // namespace geometry_test
