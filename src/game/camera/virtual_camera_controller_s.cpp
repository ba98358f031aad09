/*
 * Keeps one virtual camera of the list current and hands it the target to follow. SetCameraFollow
 * can advance to the next camera, then turns collision off and sets a deadline one blend away;
 * FrameTick turns collision back on once that passes. Field of view and follow distance go to the
 * whole list, so a switch keeps both.
 */
#include "game/camera/virtual_camera_controller_s.h"

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/datas/data_manager_s.h"

void VirtualCameraControllerS::SetUp() {
  Brain();
  std::vector<engine::CameraCollider*> found;
  sceneObject().GetComponentsInChildren(found, /*includeInactive=*/true);
  colliders.assign(found.begin(), found.end());

  // Gaps are reported once here; the later loops skip them.
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    if (!cameras[i])
      engine::Log::Error("VirtualCameraControllerS: cameras[" + std::to_string(i) + "] is missing");
  }
  currentCameraIndex = 0;
  currentCamera = cameras.empty() ? engine::Ref<engine::VirtualCamera>() : cameras[0];
  // All go off first, so only the first camera starts enabled, whatever the scene had set.
  for (const auto& cam : cameras) {
    if (cam) cam->SetEnabled(false);
  }
  if (currentCamera) currentCamera->SetEnabled(true);
}

void VirtualCameraControllerS::OnFirstFrame() {
  UpdateFovSetting(DataManagerS::FOVSeting());
  DataManagerS::OnChangeFOV.Subscribe(this, &VirtualCameraControllerS::UpdateFovSetting);
}

void VirtualCameraControllerS::FrameTick() {
  // Unscaled time lets collision return even while game time is stopped.
  if (collidersOff_ && engine::Time::unscaledTime() >= collidersBackAt_) ToggleCollider(true);
}

engine::CameraBrain* VirtualCameraControllerS::Brain() {
  if (!mainCamera) {
    if (engine::Camera* main = engine::Camera::main()) mainCamera = main->GetComponent<engine::CameraBrain>();
  }
  return mainCamera.Get();
}

float VirtualCameraControllerS::TimeChangeCamera() {
  engine::CameraBrain* brain = Brain();
  return brain ? brain->defaultBlendTime : 0.0f;
}

// The switch comes first so that the target goes to the new camera; the previous one keeps its old
// target.
void VirtualCameraControllerS::SetCameraFollow(engine::Transform* target, bool switchCam) {
  if (switchCam) SwitchCamera();
  ToggleCollider(false);
  // A later call restarts the wait, so collision stays off for a whole blend after the last cut.
  collidersOff_ = true;
  // Without a brain the blend time is 0, so collision returns at the next FrameTick.
  collidersBackAt_ = engine::Time::unscaledTime() + TimeChangeCamera();
  if (engine::VirtualCamera* cam = currentCamera.Get()) {
    cam->follow = target;
    cam->lookAt = target;
  } else {
    engine::Log::Error("VirtualCameraControllerS::SetCameraFollow: no current camera (cameras is empty)");
  }
}

void VirtualCameraControllerS::SwitchCamera() {
  if (cameras.empty()) return;
  if (engine::VirtualCamera* cam = currentCamera.Get()) cam->SetEnabled(false);
  // With three cameras, index 2 wraps to 0; a single camera is turned off and on again.
  currentCameraIndex = (currentCameraIndex + 1) % static_cast<int>(cameras.size());
  currentCamera = cameras[static_cast<std::size_t>(currentCameraIndex)];
  if (engine::VirtualCamera* cam = currentCamera.Get()) cam->SetEnabled(true);
}

// Turning collision on cancels the pending deadline. Turning it off sets none, so a direct call
// with false lasts until something turns it on.
void VirtualCameraControllerS::ToggleCollider(bool value) {
  if (value) collidersOff_ = false;
  for (const auto& c : colliders) {
    if (c) c->SetEnabled(value);
  }
}

void VirtualCameraControllerS::SetFOV(float value) {
  for (const auto& cam : cameras) {
    if (cam) cam->lens.fieldOfView = value;
  }
}

void VirtualCameraControllerS::UpdateFovSetting(float percent) {
  // With limits 55 and 75, a setting of 0.5 gives 65. The setting is not clamped here.
  SetFOV(minFOV + percent * (maxFOV - minFOV));
}

void VirtualCameraControllerS::ToggleView(bool isThirdPerson) {
  isThirdPerson_ = isThirdPerson;
  const float distance = isThirdPerson ? thirdPersonDistance : firstPersonDistance;
  for (const auto& cam : cameras) {
    if (cam) cam->body.cameraDistance = distance;
  }
  // Raised last, so listeners find the new flag and distances already in place.
  OnToggleView.Invoke(isThirdPerson);
}
