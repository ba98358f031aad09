/*
 * Checks which virtual camera drives the real one and how the view moves when that choice changes.
 * Shots are made with a position, a field of view and sometimes a priority; the brain then acts
 * once a frame, so each change is followed by Frames before anything is read. The frame counts
 * imply 64 frames a second: a 0.5 s blend takes 32 frames after the one that starts it.
 */
#include "engine/camera/camera_brain.h"

#include <cmath>

#include "camera_fixture.h"
#include "engine/math/mathf.h"

namespace camera_test {
namespace {

TEST_F(CameraFixture, HighestPriorityIsLiveAndTheLatestEnabledWinsATie) {
  engine::CameraBrain* brain = MainCamera(0);
  engine::VirtualCamera* low = Shot("low", {0, 0, 0}, 40, 10);
  engine::VirtualCamera* b = Shot("b", {5, 0, 0}, 50, 20);
  engine::VirtualCamera* c = Shot("c", {9, 0, 0}, 60, 20);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), c);
  ExpectNear(camera->transform().position(), {9, 0, 0});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);

  // Turning it off and on without a frame between is enough to move it behind c in enabling order.
  b->SetEnabled(false);
  b->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "enabled again, so now the latest of the tie";

  b->priority = 5;
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), c);
  c->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), low) << "10 beats 5";

  low->SetEnabled(false);
  b->SetEnabled(false);
  Frames(1);
  ExpectNear(camera->transform().position(), {0, 0, 0});  // nothing live: the camera stays put
  EXPECT_TRUE(errors.empty());
}

TEST_F(CameraFixture, SwitchBlendsPoseAndLensEasedInAndOutOverTheBlendTime) {
  engine::CameraBrain* brain = MainCamera(0.5f);
  Shot("a", {0, 0, 0}, 40);
  Frames(1);
  EXPECT_FALSE(brain->IsBlending()) << "the first live camera is a cut";

  engine::VirtualCamera* b = Shot("b", {10, 0, 0}, 80);
  b->transform().SetEulerAngles({0, 90, 0});
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  ExpectNear(camera->transform().position(), {0, 0, 0});

  // A quarter of the way in time is well short of a quarter of the way in space.
  Frames(8);
  // The weight is (1 - cos(pi * t)) / 2. At t = 0.25 that is about 0.146, so x is near 1.46 and
  // not 2.5.
  EXPECT_NEAR(camera->transform().position().x, 10 * (1 - std::cos(engine::mathf::kPi / 4)) / 2, 1e-3f);
  Frames(8);
  ExpectNear(camera->transform().position(), {5, 0, 0});
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
  EXPECT_NEAR(camera->transform().eulerAngles().y, 45, 1e-2f);

  Frames(16);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(camera->transform().position(), {10, 0, 0});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
}

TEST_F(CameraFixture, SwitchingBackMidBlendStartsFromWhatIsOnScreen) {
  engine::CameraBrain* brain = MainCamera(0.5f);
  engine::VirtualCamera* a = Shot("a", {0, 0, 0}, 40);
  Frames(1);
  engine::VirtualCamera* b = Shot("b", {10, 0, 0}, 80);
  // One frame starts the blend at weight 0 and 16 more reach its middle.
  Frames(17);
  ExpectNear(camera->transform().position(), {5, 0, 0});

  b->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  // The new blend starts from the half-way pose; starting from b would jump to x = 10.
  ExpectNear(camera->transform().position(), {5, 0, 0});
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
  Frames(32);
  ExpectNear(camera->transform().position(), {0, 0, 0});
}

TEST_F(CameraFixture, BlendRunsOnGameTimeUnlessToldToIgnoreTheTimeScale) {
  engine::CameraBrain* brain = MainCamera(0.5f);
  Shot("a", {0, 0, 0}, 40);
  Frames(1);
  Shot("b", {10, 0, 0}, 80);
  engine::Time::SetTimeScale(0);
  // Twice the blend's length in frames, yet no game time passes.
  Frames(64);
  EXPECT_TRUE(brain->IsBlending());
  ExpectNear(camera->transform().position(), {0, 0, 0});

  brain->ignoreTimeScale = true;
  Frames(33);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(camera->transform().position(), {10, 0, 0});
}

TEST_F(CameraFixture, BrainWithoutACameraSaysSoOnce) {
  engine::SceneObject* o = engine::SceneObject::Create("Rig");
  o->AddComponent<engine::CameraBrain>();
  Shot("a", {1, 2, 3}, 40);
  Frames(3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Rig\""), std::string::npos) << errors[0];
  // Without a camera the brain still moves its own object, and the error isn't repeated on later
  // frames.
  ExpectNear(o->transform().position(), {1, 2, 3});
}

}  // namespace
}  // namespace camera_test
