/*
 * Checks ray, sphere and capsule casts against colliders placed at known distances, so that each
 * expected hit follows from a centre minus half a size. The casts run straight after objects are
 * created or moved, with no physics step between, and so also cover the sync a cast does
 * beforehand. The shared errors list tells a plain miss, which logs nothing, from a rejected call.
 */
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

// Along +Z from the origin: a trigger at z 2, a box on layer 3 at z 4, a box on layer 0 at z 6.
class CastFixture : public PhysicsFixture {
 protected:
  CastFixture() {
    trigger = Box("trigger", {0, 0, 2}, {1, 1, 1});
    trigger->isTrigger = true;
    near = Box("near", {0, 0, 4}, {1, 1, 1}, /*layer=*/3);
    far = Box("far", {0, 0, 6}, {1, 1, 1});
  }
  engine::BoxCollider *trigger, *near, *far;
};

TEST_F(CastFixture, CastsHitNearestColliderOnMaskAndSkipTriggers) {
  struct Case {
    const char* what;
    std::uint32_t mask;
    engine::Collider* expected;
    float distance;
  };
  // The trigger is on layer 0, so this mask lets it through. It is passed over for being a
  // trigger, not because of its layer.
  const std::uint32_t notLayer3 = ~(1u << 3);
  for (const Case& c :
       {Case{"all layers", Physics::kAllLayers, near, 3.5f}, Case{"not layer 3", notLayer3, far, 5.5f},
        Case{"layer 3 only", 1u << 3, near, 3.5f}}) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    // The direction has length 2 on purpose: the reported distance is still 3.5 world units, from
    // 4 - 0.5, and not half of that.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, c.mask, hit));
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.point, {0, 0, c.distance});
    ExpectNear(hit.normal, {0, 0, -1});

    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 100, c.mask, hit));
    EXPECT_EQ(hit.collider, c.expected);
    // The distance is how far the centre travels before the surface touches: 3.5 - 0.25 = 3.25 for
    // the near box.
    EXPECT_NEAR(hit.distance, c.distance - 0.25f, 1e-2f);

    // The two points are the ends of the capsule's inner segment. It stands across the cast
    // direction, so only the radius shortens the distance, as with the sphere.
    ASSERT_TRUE(Physics::CapsuleCast({0, -0.2f, 0}, {0, 0.2f, 0}, 0.25f, {0, 0, 1}, 100, c.mask, hit));
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_NEAR(hit.distance, c.distance - 0.25f, 1e-2f);
  }
}

TEST_F(CastFixture, CastMissesBeyondMaxDistanceAndRejectsBadInput) {
  RaycastHit hit;
  // The near face is at 3.5, just past the limit of 3.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100, Physics::kAllLayers, hit));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::kAllLayers, hit));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, -1, Physics::kAllLayers, hit));
  // One error for the zero direction and one for the negative distance.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(CastFixture, ColliderMovedByCodeIsHitWhereItNowIs) {
  far->transform().SetPosition({0, 0, 10});
  RaycastHit hit;
  // Mask 1u is layer 0 alone. It leaves out the near box on layer 3, which would otherwise block
  // the ray.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  far->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u, hit));
}

// Only what moved is synced before a cast, so a collider must count as moved when any parent moves.
TEST_F(PhysicsFixture, MovingAParentMovesItsChildrenCollidersBeforeTheNextCast) {
  engine::SceneObject* rig = engine::SceneObject::Create("rig");
  engine::SceneObject* arm = engine::SceneObject::Create("arm", rig);
  engine::SceneObject* hand = engine::SceneObject::Create("hand", arm);
  hand->transform().SetLocalPosition({0, 0, 5});
  hand->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  rig->transform().SetPosition({0, 0, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  // The hand now stands at 3 + 5 = 8, and its face is half a unit nearer.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  // Turned away by the middle link, without a read of the hand between.
  arm->transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  // The quarter turn swings the arm's +Z offset onto +X and puts the hand at (5, 0, 3), so a ray
  // along X from the rig meets it at 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 3}, {1, 0, 0}, 100, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // Moved under a kinematic body, it becomes a part of it and goes where the body goes.
  engine::Rigidbody* body = Ball("body", {0, 20, 0}, /*kinematic=*/true);
  // With false the hand keeps its local offset of 5 along Z instead of its world position, so it
  // lands at z 15 once the body is at z 10.
  hand->transform().SetParent(&body->transform(), false);
  body->transform().SetPosition({0, 20, 10});
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->attachedRigidbody(), body);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // Cast from the far side, at z 18, because the ball at z 10 hides the hand from the first ray.
  ASSERT_TRUE(Physics::Raycast({0, 20, 15 + 3}, {0, 0, -1}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(&hit.collider->sceneObject(), hand);
}

TEST_F(PhysicsFixture, CastReportsChildColliderOfBodyAndScale) {
  engine::SceneObject* body = engine::SceneObject::Create("body");
  body->transform().SetPosition({0, 0, 5});
  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  body->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  engine::SceneObject* arm = engine::SceneObject::Create("arm", body);
  arm->transform().SetLocalPosition({3, 0, 0});
  arm->transform().SetLocalScale({2, 2, 2});
  auto* armBox = arm->AddComponent<engine::BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, armBox);
  EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
  // The box has its default size of 1, doubled by the arm's scale, so its face is at 5 - 1 = 4.
  // Ignoring the scale would give 4.5.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, body->GetComponent<engine::SphereCollider>());
}

TEST_F(PhysicsFixture, MeshAndCapsuleShapesAreHit) {
  engine::SceneObject* floor = engine::SceneObject::Create("floor");
  auto* mesh = floor->AddComponent<engine::MeshCollider>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that their normals point up, towards the ray cast below.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  engine::SceneObject* pole = engine::SceneObject::Create("pole");
  pole->transform().SetPosition({0, 0, 8});
  auto* capsule = pole->AddComponent<engine::CapsuleCollider>();
  capsule->direction = 0;  // lying along X: 0.5 thick along Z
  RaycastHit hit;
  // At x = z the ray comes down exactly on the diagonal that the two triangles share, so a gap
  // along that edge would show as a miss.
  ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  // The ray is off centre to tell the capsule's direction: upright, its round side would be met at
  // about 7.6 instead of 7.5. Up to z 5 the ray also runs within the floor's plane, and the mesh
  // seen edge-on must not count as a hit.
  ASSERT_TRUE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}, 20, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-2f);
}

}  // namespace
}  // namespace physics_test
