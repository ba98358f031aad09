/*
 * Turns camera drags into a wanted pitch and yaw and eases the pivot toward them, while the late
 * tick keeps the pivot on its follow point. Drags and refocusing share targetAngle: drags add to
 * it, Refocus overwrites it at once, and the idle swing rewrites it each frame so that neither
 * fights the other. The view toggle changes only the pivot's height.
 */
#include "game/camera/camera_rotator_s.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion_yaw.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/datas/data_manager_s.h"
#include "game/input/ui_touch_panel_s.h"

void CameraRotatorS::OnFirstFrame() {
  UITouchPanelS::OnChangeInput.Subscribe(this, &CameraRotatorS::UpdateInput);
  VirtualCameraControllerS::OnToggleView.Subscribe(this, &CameraRotatorS::ToggleView);
  Refocus();
  UpdateRotateStrength(DataManagerS::SensitiveSeting());
  DataManagerS::OnChangeSensitive.Subscribe(this, &CameraRotatorS::UpdateRotateStrength);
}

engine::Vector3 CameraRotatorS::BehindAngles() {
  if (const engine::Transform* root = followRoot.Get())
    return {kRefocusPitch, engine::EulerYaw(root->rotation()), 0};
  // The idle swing calls this each frame, so the flag keeps a missing root to one log entry.
  if (!reportedNoRoot_) {
    reportedNoRoot_ = true;
    engine::Log::Error("CameraRotatorS on \"" + name() +
                       "\": followRoot is not set, so it refocuses on its own yaw");
  }
  return {kRefocusPitch, engine::EulerYaw(transform().rotation()), 0};
}

engine::Vector3 CameraRotatorS::PivotPosition() const {
  const engine::Transform* point = followPoint.Get();
  return point ? point->position() + engine::Vector3::Up() * height : transform().position();
}

void CameraRotatorS::Refocus() {
  if (VirtualCameraControllerS* cameras = VirtualCameraControllerS::Ins()) {
    cameras->SetCameraFollow(&transform(), true);
  } else {
    engine::Log::Error("CameraRotatorS::Refocus: no VirtualCameraControllerS in the scene");
  }
  // Overwriting the target drops earlier drags; otherwise the next frame would start turning back
  // to them.
  targetAngle = BehindAngles();
  // Placed too, so the new camera's first shot is right even before this late tick.
  transform().SetPositionAndRotation(PivotPosition(), targetRotation());
}

void CameraRotatorS::UpdateInput(engine::Vector2 delta) {
  if (delta.SqrMagnitude() > kSignificantDragSqr) lastTimeUpdateRotation = engine::Time::time();
  // At strength 0.2, a delta.y of 10 takes pitch 18 to 16. Yaw has no limit.
  targetAngle.x = engine::mathf::Clamp(targetAngle.x - delta.y * rotateStrength, minXAngle, maxXAngle);
  targetAngle.y += delta.x * rotateStrength;
  targetAngle.z = 0;
}

void CameraRotatorS::UpdateRotateStrength(float percent) {
  // With base 0.2 and range 0.1, settings 0, 0.5 and 1 give 0.1, 0.2 and 0.3.
  rotateStrength = (baseRotateStrength - rotateStrengthRange) + percent * 2 * rotateStrengthRange;
}

void CameraRotatorS::ToggleView(bool isThirdPerson) {
  height = isThirdPerson ? kThirdPersonHeight : kFirstPersonHeight;
}

void CameraRotatorS::FrameTick() {
  engine::Transform& pivot = transform();
  const float dt = engine::Time::deltaTime();
  if (refocus && NeedRefocus && engine::Time::time() > lastTimeUpdateRotation + timeToRefocus) {
    pivot.SetRotation(engine::Quaternion::Lerp(pivot.rotation(), engine::Quaternion::Euler(BehindAngles()),
                                               dt * refocusSpeed));
    // A later drag goes on from here; pitch read back as a signed angle so the clamp keeps working.
    const engine::Vector3 now = pivot.eulerAngles();
    // A pitch read as 350 becomes -10; left at 350, the next drag would clamp it to 88.
    targetAngle = {engine::mathf::DeltaAngle(0, now.x), now.y, 0};
  } else {
    pivot.SetRotation(engine::Quaternion::Lerp(pivot.rotation(), targetRotation(), dt * rotateSpeed));
  }
}

void CameraRotatorS::LateTick() { transform().SetPosition(PivotPosition()); }
