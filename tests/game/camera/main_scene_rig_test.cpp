// The camera rig as authored in the scene: wired to the player, two cameras with colliders, and the
// pivot ahead of the main camera so the brain sees the pivot where it stands this frame.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_collider.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/camera/camera_rotator_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/install.h"

namespace {

// Inspects the loaded scene without running a frame, so the checks see the values as authored and
// not what the components make of them at run time.
TEST(MainSceneCameraRig, IsWiredToThePlayerAndOrderedBeforeTheBrain) {
  // Comes before the load, so the game's component types are known when the scene's objects are
  // built.
  Game::Install();
  engine::Runtime rt;
  engine::SceneObject* scene = rt.resources().LoadTemplate("Scenes/Main");
  ASSERT_NE(scene, nullptr);
  const engine::Transform& root = scene->transform();

  engine::Transform* player = root.Find("Managers/Gameplay/Player");
  engine::Transform* pivot = root.Find("CameraRotator");
  engine::Transform* main = root.Find("Main Camera");
  // Stops the test if one of the objects is missing, since all three pointers are followed below.
  ASSERT_TRUE(player && pivot && main);
  auto* rotator = pivot->GetComponent<CameraRotatorS>();
  ASSERT_NE(rotator, nullptr);
  EXPECT_EQ(rotator->followRoot.Get(), player);
  EXPECT_EQ(rotator->followPoint.Get(), player);
  // Both are children of the scene root, so their sibling indices can be compared directly; the
  // lower one comes first.
  EXPECT_LT(pivot->GetSiblingIndex(), main->GetSiblingIndex());

  EXPECT_EQ(main->sceneObject().tag(), engine::Camera::kMainCameraTag);
  EXPECT_NE(main->GetComponent<engine::Camera>(), nullptr);
  const auto* brain = main->GetComponent<engine::CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_GT(brain->defaultBlendTime, 0);

  auto* controller = root.Find("Managers/VirtualCameras")->GetComponent<VirtualCameraControllerS>();
  ASSERT_NE(controller, nullptr);
  ASSERT_GE(controller->cameras.size(), 2u) << "a refocus cuts to another camera";
  for (const auto& cam : controller->cameras) {
    ASSERT_TRUE(cam);
    EXPECT_NE(cam->GetComponent<engine::CameraCollider>(), nullptr) << cam->name();
    // Every camera has to stand at the controller's distance, or a refocus that switches cameras
    // would also change how far the view is from the player.
    EXPECT_FLOAT_EQ(cam->body.cameraDistance, controller->thirdPersonDistance) << cam->name();
    EXPECT_TRUE(cam->transform().IsChildOf(controller->transform())) << cam->name();
  }
  // Strictly less, because equal limits would leave the field of view no room to change.
  EXPECT_LT(controller->minFOV, controller->maxFOV);
}

}  // namespace
