/*
 * Moves a target, updates a virtual camera that follows it and compares the result with positions
 * worked out by hand. The collision tests add a collider and a wall between target and camera, so
 * the camera is pulled in to a distance that follows from the wall's near face. ResetDamping comes
 * between cases that share a rig, since easing carries a position from one update to the next. The
 * last test runs whole frames and reads the main camera's transform instead of the virtual
 * camera's state.
 */
#include "engine/camera/virtual_camera.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "camera_fixture.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"

namespace camera_test {
namespace {

using engine::Vector3;

class FollowFixture : public CameraFixture {
 protected:
  FollowFixture() {
    target = &engine::SceneObject::Create("target")->transform();
    target->SetPosition({0, 1, 0});
    cam = engine::SceneObject::Create("vcam")->AddComponent<engine::VirtualCamera>();
    cam->follow = target;
    cam->body.cameraDistance = 6;
  }
  engine::Transform* target = nullptr;
  engine::VirtualCamera* cam = nullptr;
};

TEST_F(FollowFixture, SitsBehindTheShoulderAlongTheTargetsForward) {
  const float s18 = std::sin(18 * engine::mathf::kDeg2Rad), c18 = std::cos(18 * engine::mathf::kDeg2Rad);
  struct Case {
    const char* what;
    Vector3 euler, shoulder;
    float distance;
    Vector3 expected;
  };
  // The expected position is the target's plus the shoulder offset in the target's axes, minus the
  // distance along its forward. Pitched 18 degrees down, forward is (0, -s18, c18), so 6 back from
  // (0, 1, 0) is 6 * s18 higher and 6 * c18 behind; at distance 0 the camera sits on the target
  // itself.
  for (const Case& c : {
           // Facing +X: the target's right is -Z.
           Case{"yawed, shoulder right and up", {0, 90, 0}, {0.5f, 0.3f, 0}, 6, {-6, 1.3f, -0.5f}},
           Case{"pitched down 18", {18, 0, 0}, {}, 6, {0, 1 + 6 * s18, -6 * c18}},
           Case{"first person", {18, 0, 0}, {}, 0, {0, 1, 0}},
       }) {
    SCOPED_TRACE(c.what);
    target->SetEulerAngles(c.euler);
    cam->body.shoulderOffset = c.shoulder;
    cam->body.cameraDistance = c.distance;
    cam->ResetDamping();
    cam->UpdateState(kStep);
    ExpectNear(cam->state().position, c.expected);
    ExpectNear(cam->state().rotation * Vector3::Forward(), target->forward());
    ExpectNear(cam->transform().position(), c.expected);
  }
}

TEST_F(FollowFixture, LookAtAimsFromTheShoulderAtTheTarget) {
  cam->lookAt = target;
  cam->body.shoulderOffset = {0, 2, 0};
  cam->UpdateState(kStep);
  // With the shoulder 2 up and the camera 6 behind, this points from (0, 3, -6) down to (0, 1, 0).
  const Vector3 aim = (target->position() - cam->state().position).Normalized();
  ExpectNear(cam->state().rotation * Vector3::Forward(), aim);

  cam->body.shoulderOffset = {};
  cam->body.cameraDistance = 0;  // sitting on the aim point keeps the target's rotation
  target->SetEulerAngles({0, 30, 0});
  cam->UpdateState(kStep);
  ExpectNear(cam->state().rotation * Vector3::Forward(), target->forward());
}

TEST_F(FollowFixture, DampingSoftensMovesPerAxisOfTheTargetUntilReset) {
  target->SetEulerAngles({0, 90, 0});  // target forward is +X, right is -Z
  // Damping is a time in seconds for each of the target's axes, here only along its forward, which
  // is world X. One step covers 1 - exp(-(1/64) / 0.25), about 0.061, of the metre forward, while
  // the metre to the right is covered in full.
  cam->body.damping = {0, 0, 0.25f};
  cam->UpdateState(kStep);
  const Vector3 before = cam->state().position;

  target->SetPosition(target->position() + Vector3{1, 0, -1});  // one metre forward, one right
  cam->UpdateState(kStep);
  const Vector3 moved = cam->state().position - before;
  EXPECT_NEAR(moved.z, -1, 1e-4f) << "no damping across";
  EXPECT_NEAR(moved.x, 1 - std::exp(-kStep / 0.25f), 1e-4f) << "damped along";

  cam->ResetDamping();
  cam->UpdateState(kStep);
  ExpectNear(cam->state().position - before, {1, 0, -1});
}

// The wall's centre is at z = -3 and it is 0.2 thick, so its face towards the target is at -2.9,
// and a camera of radius 0.2 stops at -2.7. With no wall in the way it stands at -6. The wall
// counts only when layer 3 is on the collider's mask.
class CollisionFixture : public FollowFixture {
 protected:
  CollisionFixture() {
    target->SetPosition({0, 0, 0});
    collider = cam->sceneObject().AddComponent<engine::CameraCollider>();
    collider->radius = 0.2f;
    collider->damping = 0.25f;
    engine::SceneObject* w = engine::SceneObject::Create("wall");
    w->SetLayer(3);
    w->transform().SetPosition({0, 0, -3});
    wall = w->AddComponent<engine::BoxCollider>();
    wall->size = {4, 4, 0.2f};
  }
  engine::CameraCollider* collider = nullptr;
  engine::BoxCollider* wall = nullptr;
};

TEST_F(CollisionFixture, WallOnTheMaskPullsTheCameraInFrontOfIt) {
  struct Case {
    const char* what;
    engine::LayerMask mask;
    bool colliderOn;
    float z;
  };
  for (const Case& c : {Case{"wall layer on the mask", engine::LayerMask::Of({0, 3}), true, -2.7f},
                        Case{"wall layer off the mask", engine::LayerMask::Of({0}), true, -6},
                        Case{"collider disabled", engine::LayerMask::Of({3}), false, -6}}) {
    SCOPED_TRACE(c.what);
    collider->collideAgainst = c.mask;
    collider->SetEnabled(c.colliderOn);
    // Clears the collider's easing along with the camera's: otherwise the second case would still
    // be easing out from -2.7 instead of standing at -6.
    cam->ResetDamping();
    cam->UpdateState(kStep);
    ExpectNear(cam->state().position, {0, 0, c.z});
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(CollisionFixture, CameraComesInAtOnceAndEasesBackOut) {
  collider->collideAgainst = engine::LayerMask::Of({3});
  wall->SetEnabled(false);
  cam->UpdateState(kStep);
  EXPECT_NEAR(cam->state().position.z, -6, 1e-3f);

  wall->SetEnabled(true);
  // The near face is now at -1.9, and the radius brings the camera to -1.7.
  wall->transform().SetPosition({0, 0, -2});
  // Camera and target stand still: the wall is seen an update late at most.
  for (int i = 0; i <= engine::CameraCollider::kMaxReuses; ++i) cam->UpdateState(kStep);
  EXPECT_NEAR(cam->state().position.z, -1.7f, 1e-3f);
  EXPECT_TRUE(collider->obstructed());

  wall->SetEnabled(false);
  cam->UpdateState(kStep);
  // One step covers about 0.061 of the 4.3 back to -6, that is 0.26, so z is near -1.96.
  // obstructed() tells of the cast, not of the easing, so it is false already.
  const float z = cam->state().position.z;
  EXPECT_LT(z, -1.7f);
  EXPECT_GT(z, -2.0f) << "one frame moves it only a little way back";
  EXPECT_FALSE(collider->obstructed());
  for (int i = 0; i < 200; ++i) cam->UpdateState(kStep);
  EXPECT_NEAR(cam->state().position.z, -6, 1e-3f);
}

// An answer is used for a second update only while camera and target stand still, so ten updates
// cost 5 casts at rest but 10 with even a small move or turn.
TEST_F(CollisionFixture, AtRestTheLastCastAnswersEverySecondUpdate) {
  collider->collideAgainst = engine::LayerMask::Of({3});
  struct Case {
    const char* what;
    bool wall;
    Vector3 step;  // the target's move per update
    float turn;    // and its turn, degrees of yaw
    int casts;     // in 10 updates
    float z;       // where the camera ends along the line
  };
  for (const Case& c : {
           Case{"still, clear", false, {}, 0, 5, -6},
           Case{"still, wall in the way", true, {}, 0, 5, -2.7f},
           Case{"moving 2 cm an update", true, {0.02f, 0, 0}, 0, 10, -2.7f},
           Case{"turning 0.2 degree an update", false, {}, 0.2f, 10, -6},
       }) {
    SCOPED_TRACE(c.what);
    wall->SetEnabled(c.wall);
    target->SetPositionAndRotation({}, {});
    cam->ResetDamping();
    const std::uint64_t before = collider->casts();
    for (int i = 0; i < 10; ++i) {
      // The yaw is absolute, from 0 in the first update to 1.8 degrees in the tenth, while the
      // position adds up to 0.2 m, still well in front of the 4 m wide wall.
      target->SetPositionAndRotation(target->position() + c.step,
                                     engine::Quaternion::Euler(0, c.turn * static_cast<float>(i), 0));
      cam->UpdateState(kStep);
    }
    EXPECT_EQ(collider->casts() - before, static_cast<std::uint64_t>(c.casts));
    // Measured along the target's forward, so the sideways move and the turn leave the expected
    // value alone.
    const Vector3 line = cam->state().position - target->position();
    EXPECT_NEAR(Vector3::Dot(line, target->forward()), c.z, 1e-3f);
    EXPECT_EQ(collider->obstructed(), c.wall);
  }
}

TEST_F(CollisionFixture, TheWallInTheWayIsWatchedEveryUpdate) {
  collider->collideAgainst = engine::LayerMask::Of({3});
  struct Case {
    const char* what;
    void (*change)(engine::BoxCollider&);
    float z;  // after the next update
  };
  // For the turned wall, half the thickness plus the radius is 0.3, which along the line is 0.3 /
  // cos 45, about 0.42, from its centre: hence -2.58. With the wall disabled, one step covers
  // 0.061 of the remaining 3.3, from -2.7 to -2.9.
  for (const Case& c : {
           Case{"moves closer",
                [](engine::BoxCollider& w) {
                  w.transform().SetPosition({0, 0, -2});
                },
                -1.7f},
           Case{"turns",
                [](engine::BoxCollider& w) {
                  w.transform().SetEulerAngles({0, 45, 0});
                },
                -2.58f},
           // Easing back out from -2.7.
           Case{"is disabled", [](engine::BoxCollider& w) { w.SetEnabled(false); }, -2.9f},
       }) {
    SCOPED_TRACE(c.what);
    wall->SetEnabled(true);
    wall->transform().SetPositionAndRotation({0, 0, -3}, {});
    cam->ResetDamping();
    cam->UpdateState(kStep);  // a cast, so the next update would keep its answer
    ASSERT_NEAR(cam->state().position.z, -2.7f, 1e-3f);
    c.change(*wall);
    cam->UpdateState(kStep);
    EXPECT_NEAR(cam->state().position.z, c.z, 0.01f);
  }
}

TEST_F(CollisionFixture, ABlockerThatAppearsWhileBothStandStillIsCaughtAFrameLateAtMost) {
  collider->collideAgainst = engine::LayerMask::Of({3});
  MainCamera(0);
  struct Case {
    const char* what;
    bool enabledBefore;
    void (*appear)(engine::BoxCollider&);
  };
  for (const Case& c : {
           Case{"slides in", true,
                [](engine::BoxCollider& w) {
                  w.transform().SetPosition({0, 0, -3});
                }},
           Case{"is enabled where it stands", false,
                [](engine::BoxCollider& w) {
                  w.transform().SetPosition({0, 0, -3});
                  w.SetEnabled(true);
                }},
       }) {
    // Whichever update of the pair it comes in.
    for (int settle = 3; settle <= 4; ++settle) {
      SCOPED_TRACE(std::string(c.what) + ", after " + std::to_string(settle) + " frames");
      // At x = 10 the wall spans 8 to 12, clear of the line, so it is not yet a blocker the
      // collider watches.
      wall->transform().SetPosition({10, 0, -3});
      wall->SetEnabled(c.enabledBefore);
      cam->ResetDamping();
      Frames(settle);
      ASSERT_NEAR(camera->transform().position().z, -6, 1e-3f);
      c.appear(*wall);
      // Enough frames for a kept answer to be used up and a fresh cast to follow.
      Frames(1 + engine::CameraCollider::kMaxReuses);
      EXPECT_NEAR(camera->transform().position().z, -2.7f, 1e-3f);
      EXPECT_TRUE(collider->obstructed());
    }
  }
}

}  // namespace
}  // namespace camera_test
