/*
 * Steps a small physics scene next to a BareWorld built from it and checks that the copy holds the
 * same number of objects and moves just those that code has moved. Each round changes the source,
 * steps it, calls Mirror to carry the changes over and then steps the copy. movedCount is read
 * between Mirror and Step, objectCount after Step.
 */
#include "engine/physics/bare_world.h"

#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vector3;

// The benchmarks' bare copy follows the source: objects that come and go, and the moves a bare
// application would make (kinematic bodies and scenery moved by code), nothing else.
TEST_F(PhysicsFixture, BareCopyFollowsWhatComesGoesAndMoves) {
  Box("ground", {0, 0, 0}, {10, 1, 10});
  engine::Rigidbody* deck = Ball("deck", {0, 3, 0}, /*kinematic=*/true);
  Ball("ball", {0, 6, 0});
  engine::BoxCollider* crate = Box("crate", {4, 2, 0}, {1, 1, 1});
  Steps(1);
  engine::BareWorld copy(engine::PhysicsWorld::Of(rt));
  EXPECT_EQ(copy.objectCount(), 0) << "nothing is in the copy before its first step";
  copy.Step(kStep);
  EXPECT_EQ(copy.objectCount(), 4);

  struct Case {
    const char* what;
    void (*change)(engine::Rigidbody&, engine::BoxCollider&);
    int moved;
  };
  // The cases run in order on one scene and the changes add up: the deck goes from 3 to 3.5 and
  // then to 4, so each SetPosition is a real move. Reordering or repeating a position could change
  // the expected counts.
  const Case cases[] = {
      {"nothing moved by code (the falling ball is the library's)", [](auto&, auto&) {}, 0},
      {"the kinematic deck moved",
       [](engine::Rigidbody& d, auto&) {
         d.transform().SetPosition({0, 3.5f, 0});
       },
       1},
      {"deck and crate moved",
       [](engine::Rigidbody& d, engine::BoxCollider& c) {
         d.transform().SetPosition({0, 4, 0});
         c.transform().SetPosition({5, 2, 0});
       },
       2},
      {"the crate turned in place",
       [](auto&, engine::BoxCollider& c) { c.transform().SetRotation(engine::Quaternion::Euler(0, 30, 0)); },
       1},
  };
  for (const Case& c : cases) {
    c.change(*deck, *crate);
    Steps(1);
    copy.Mirror();
    EXPECT_EQ(copy.movedCount(), c.moved) << c.what;
    copy.Step(kStep);
    EXPECT_EQ(copy.objectCount(), 4) << c.what;
  }

  engine::SceneObject::Destroy(&crate->sceneObject());
  Box("new crate", {-4, 2, 0}, {1, 1, 1});
  Box("another", {-6, 2, 0}, {1, 1, 1});
  Steps(1);
  copy.Mirror();
  copy.Step(kStep);
  // 4 - 1 + 2 = 5.
  EXPECT_EQ(copy.objectCount(), 5) << "one gone, two come";
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace physics_test
