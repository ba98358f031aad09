/*
 * Simulates small scenes and checks where bodies end up, how fast they move and what raycasts hit.
 * The tests place boxes and balls, advance time with Steps, then read the transform, the body or
 * both, since the two must agree after a step. A step lasts 1/64 s, so 64 steps make one second,
 * and the limits on falls follow from that. Moves made through a transform or a parent are checked
 * only after a further step, which carries them into the simulation.
 */
#include "engine/physics/rigidbody.h"

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vector3;

TEST_F(PhysicsFixture, SphereFallsOntoBoxAndRests) {
  // The box's top is at y = 0.5 and the ball has a radius of 0.5, so its centre comes to rest at
  // 1.0.
  Box("ground", {0, 0, 0}, {10, 1, 10});
  engine::Rigidbody* ball = Ball("ball", {0, 5, 0});
  Steps(16);
  EXPECT_LT(ball->transform().position().y, 4.9f) << "gravity pulls the ball down";
  Steps(64 * 3);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
  EXPECT_LT(ball->velocity().Magnitude(), 0.05f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhysicsFixture, KinematicBodyStaysUntilSwitchedToDynamic) {
  engine::Rigidbody* ball = Ball("ball", {0, 5, 0}, /*kinematic=*/true);
  Steps(32);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 5.0f);
  ball->SetIsKinematic(false);
  // Half a second from rest: with gravity near 9.8 the ball drops about 1.2 and reaches a speed of
  // about 4.9, so both limits below leave slack.
  Steps(32);
  EXPECT_LT(ball->transform().position().y, 4.0f);
  EXPECT_LT(ball->velocity().y, -3.0f);
}

TEST_F(PhysicsFixture, KinematicBodyFollowsItsTransform) {
  engine::Rigidbody* ball = Ball("ball", {0, 0, 0}, /*kinematic=*/true);
  Steps(1);
  ball->transform().SetPosition({3, 0, 0});
  Steps(1);
  ExpectNear(ball->position(), {3, 0, 0});
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, engine::Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->attachedRigidbody(), ball);
}

TEST_F(PhysicsFixture, TransformMovedByCodeMovesDynamicBody) {
  engine::Rigidbody* ball = Ball("ball", {0, 0, 0});
  ball->SetUseGravity(false);
  Steps(2);
  ball->transform().SetPosition({10, 2, 0});
  Steps(1);
  // Both sides are checked because a step that wrote the body's old pose back would undo the move
  // in the transform.
  ExpectNear(ball->position(), {10, 2, 0});
  ExpectNear(ball->transform().position(), {10, 2, 0});
}

TEST_F(PhysicsFixture, BodyUnderMovingParentRidesAlong) {
  engine::SceneObject* ship = engine::SceneObject::Create("ship");
  engine::Rigidbody* ball = Ball("ball", {0, 1, 0});
  ball->SetUseGravity(false);
  ball->transform().SetParent(&ship->transform());
  for (int i = 1; i <= 8; ++i) {
    // Eight moves of 0.25 bring the ship to x = 2. The dynamic ball has no velocity of its own, so
    // it gets there only if each step adds the parent's motion to the body.
    ship->transform().SetPosition({0.25f * static_cast<float>(i), 0, 0});
    Steps(1);
  }
  ExpectNear(ball->transform().position(), {2, 1, 0}, 0.01f);
  ExpectNear(ball->position(), {2, 1, 0}, 0.01f);
}

TEST_F(PhysicsFixture, FreezeRotationKeepsPushedBodyUpright) {
  Box("ground", {0, 0, 0}, {50, 1, 50});
  engine::Rigidbody* ball = Ball("ball", {0, 1.0f, 0});
  ball->SetFreezeRotation(true);
  for (int i = 0; i < 64; ++i) {
    // A Force push lasts for one step, so it is renewed before each one. Friction with the ground
    // would roll the ball if its rotation were not frozen.
    ball->AddForce({20, 0, 0}, engine::ForceMode::Force);
    Steps(1);
  }
  EXPECT_GT(ball->transform().position().x, 1.0f);
  EXPECT_NEAR(engine::Quaternion::Angle(ball->transform().rotation(), engine::Quaternion::Identity()), 0,
              0.5f);
}

TEST_F(PhysicsFixture, ForceModesChangeVelocityByTheirUnits) {
  struct Case {
    engine::ForceMode mode;
    float mass;
    float expectedVx;
  };
  // One step of 1/64 s with a push of 64 along X.
  const Case cases[] = {
      {engine::ForceMode::Force, 2, 0.5f},
      {engine::ForceMode::Acceleration, 2, 1.0f},
      {engine::ForceMode::Impulse, 2, 32.0f},
      {engine::ForceMode::VelocityChange, 2, 64.0f},
  };
  for (const Case& c : cases) {
    engine::Rigidbody* ball = Ball("ball", {0, 0, 0});
    ball->mass = c.mass;
    ball->SetUseGravity(false);
    Steps(1);
    // The two pushes must add up to 64 within one step. Force gives 64 / 64 / 2 = 0.5,
    // Acceleration skips the mass and gives 1, Impulse gives 64 / 2 = 32 and VelocityChange gives
    // 64.
    ball->AddForce({1, 0, 0}, c.mode);
    ball->AddForce({63, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(ball->velocity().x, c.expectedVx, 1e-3f) << static_cast<int>(c.mode);
    engine::SceneObject::Destroy(&ball->sceneObject());
    // Lets the destroyed ball go before the next case puts another at the same spot.
    Steps(1);
  }
}

TEST_F(PhysicsFixture, IgnoredLayersPassThrough) {
  Box("ground", {0, 0, 0}, {10, 1, 10}, /*layer=*/6);
  engine::Rigidbody* ball = Ball("ball", {0, 2, 0});
  ball->sceneObject().SetLayer(5);
  engine::Physics::IgnoreLayerCollision(5, 6);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(6, 5));
  Steps(64);
  EXPECT_LT(ball->transform().position().y, 0.0f);
  engine::Physics::IgnoreLayerCollision(5, 6, false);
  ball->transform().SetPosition({0, 2, 0});
  // Without this the ball would keep the speed of its one-second fall and hit the ground hard.
  ball->SetVelocity({});
  Steps(64 * 2);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
  engine::Physics::IgnoreLayerCollision(40, 1);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsFixture, ColliderReparentedUnderBodyMovesWithIt) {
  engine::BoxCollider* crate = Box("crate", {0, 5, 0}, {1, 1, 1});
  engine::SceneObject* cart = engine::SceneObject::Create("cart");
  auto* rb = cart->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  Steps(1);
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
  crate->transform().SetParent(&cart->transform());
  Steps(1);
  EXPECT_EQ(crate->attachedRigidbody(), rb);
  rb->SetVelocity({4, 0, 0});
  // 16 steps are a quarter of a second, so a speed of 4 carries cart and crate to x = 1, where the
  // ray comes down.
  Steps(16);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({1, 10, 0}, {0, -1, 0}, 20, engine::Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, crate);
  ExpectNear(crate->transform().position(), {1, 5, 0}, 0.01f);
}

// A body at rest costs nothing per step (its transform is left alone), and everything that should
// move it again still does: a velocity from code, a move from code, the ground under it going.
TEST_F(PhysicsFixture, RestingBodySleepsAndWakesWhenAskedOrWhenItsGroundGoes) {
  engine::BoxCollider* ground = Box("ground", {0, 0, 0}, {10, 1, 10});
  engine::Rigidbody* ball = Ball("ball", {0, 1.5f, 0});
  // Calling this also advances the simulation by 8 steps; an unchanged stamp means that none of
  // them wrote the transform.
  auto asleep = [&] {
    const std::uint64_t stamp = ball->transform().changeStamp();
    Steps(8);
    return ball->transform().changeStamp() == stamp;
  };
  Steps(64 * 4);
  ASSERT_TRUE(asleep());
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);

  ball->SetVelocity({0, 3, 0});
  Steps(8);
  EXPECT_GT(ball->transform().position().y, 1.2f);
  Steps(64 * 4);
  ASSERT_TRUE(asleep());
  ball->transform().SetPosition({2, 1.5f, 0});
  Steps(8);
  EXPECT_LT(ball->transform().position().y, 1.45f);
  Steps(64 * 4);
  ASSERT_TRUE(asleep());

  // Nothing touches the ball itself here, so only the loss of its support can wake it.
  ground->SetEnabled(false);
  Steps(32);
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace physics_test
