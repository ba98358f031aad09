/*
 * Exercises a two-camera rig through its controller: which camera is enabled, how field of view
 * and distance reach the cameras, and when the colliders go off and come back around a cut. Tests
 * change the controller or the stored setting, then run frames where the effect arrives through an
 * update. The last test builds a bare runtime instead, so its controller has no cameras.
 */
#include "game/camera/virtual_camera_controller_s.h"

#include "camera_rig.h"
#include "game/camera/follow_camera_object_s.h"
#include "game/datas/data_manager_s.h"

namespace camera_rig {
namespace {

TEST_F(CameraRigTest, SetUpLeavesTheFirstCameraOnAndSwitchingWrapsAround) {
  EXPECT_TRUE(Cam(0)->enabled());
  EXPECT_FALSE(Cam(1)->enabled());
  EXPECT_EQ(controller->currentCamera.Get(), Cam(0));
  EXPECT_EQ(controller->colliders.size(), 2u);
  EXPECT_FLOAT_EQ(controller->TimeChangeCamera(), 0.4f) << "the brain came up after the controller";

  // Index 0 is current after setup, so three switches visit 1, 0, 1, and the second one shows the
  // wrap from the last camera to the first.
  for (int expected : {1, 0, 1}) {
    controller->SwitchCamera();
    EXPECT_EQ(controller->currentCameraIndex, expected);
    EXPECT_EQ(controller->currentCamera.Get(), Cam(expected));
    EXPECT_TRUE(Cam(expected)->enabled());
    EXPECT_FALSE(Cam(1 - expected)->enabled());
  }
}

TEST_F(CameraRigTest, FieldOfViewFollowsTheStoredSettingAndItsChanges) {
  DataManagerS::SetFOVSeting(0.25f);
  Frames(1);
  for (int i : {0, 1}) EXPECT_FLOAT_EQ(Cam(i)->lens.fieldOfView, 57.5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 57.5f);

  // The virtual cameras take the change at once, with no frame in between; the output camera is
  // checked after one.
  DataManagerS::SetFOVSeting(1);
  for (int i : {0, 1}) EXPECT_FLOAT_EQ(Cam(i)->lens.fieldOfView, 80);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
}

TEST_F(CameraRigTest, ToggleViewSetsEveryCameraDistanceAndThePivotHeight) {
  Frames(1);
  std::vector<bool> seen;
  // OnToggleView is static and the handler refers to a local vector, so it has to be unsubscribed
  // before the test returns.
  auto token = VirtualCameraControllerS::OnToggleView.Subscribe([&](bool third) { seen.push_back(third); });
  controller->ToggleView(false);
  EXPECT_FALSE(controller->IsThirdPerson());
  for (int i : {0, 1}) EXPECT_FLOAT_EQ(Cam(i)->body.cameraDistance, 0);
  EXPECT_FLOAT_EQ(rotator->height, 3);
  Frames(128);  // the cameras' damping settles
  ExpectNear(camera->transform().position(), {0, 3, 0});

  controller->ToggleView(true);
  for (int i : {0, 1}) EXPECT_FLOAT_EQ(Cam(i)->body.cameraDistance, 6);
  EXPECT_FLOAT_EQ(rotator->height, 1.5f);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  VirtualCameraControllerS::OnToggleView.Unsubscribe(token);
}

TEST_F(CameraRigTest, CollisionComesBackOneBlendAfterTheLastCut) {
  Frames(1);  // the first frame's refocus cut
  Frames(20);
  controller->SetCameraFollow(&rotator->transform(), false);
  EXPECT_EQ(controller->currentCameraIndex, 1) << "no switch asked";
  // 20 frames are shorter than the blend and 26 are longer. Counted from the first cut, 40 have
  // passed by now, so a wait that had not restarted would already be over.
  Frames(20);
  EXPECT_TRUE(CollidersOff()) << "the second call restarted the wait";
  Frames(6);
  EXPECT_TRUE(CollidersOn());

  controller->ToggleCollider(false);
  Frames(64);
  EXPECT_TRUE(CollidersOff()) << "switched off by hand, it stays off";
}

TEST_F(CameraRigTest, FacingObjectsTurnLikeTheMainCamera) {
  auto* label = engine::SceneObject::Create("Name")->AddComponent<FollowCameraObjectS>();
  player->SetEulerAngles({0, 70, 0});
  Frames(3);
  EXPECT_EQ(label->_camera.Get(), camera);
  EXPECT_LT(engine::Quaternion::Angle(label->transform().rotation(), camera->transform().rotation()), 1e-2f);
}

TEST(VirtualCameraControllerS, FollowWithoutCamerasIsReported) {
  engine::Runtime rt;
  engine::Log::SetStderr(false);
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  auto* controller = engine::SceneObject::Create("Cameras")->AddComponent<VirtualCameraControllerS>();
  controller->SwitchCamera();
  controller->SetCameraFollow(&controller->transform(), true);
  // Both calls ran without cameras, yet one error is expected: SwitchCamera stays silent and
  // SetCameraFollow reports.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("SetCameraFollow"), std::string::npos) << errors[0];
  engine::Log::RemoveSink(sink);
  engine::Log::SetStderr(true);
}

}  // namespace
}  // namespace camera_rig
