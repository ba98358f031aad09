#pragma once
// The play cameras: a list of virtual cameras that follow and look at the camera rotator's pivot.
// Applies the field-of-view setting, switches to the next camera so that a teleport blends to a fresh
// shot (with camera collision off for the blend), and sets the follow distance for a first- or
// third-person view.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_collider.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "kodo/core/singleton.h"

namespace engine {
class Transform;
}

class VirtualCameraControllerS : public KodoExtension::Singleton<VirtualCameraControllerS> {
 public:
  static constexpr float kThirdPersonDistance = 10;
  static constexpr float kFirstPersonDistance = 0;

  // Authored.
  std::vector<engine::Ref<engine::VirtualCamera>> cameras;
  /// Degrees, chosen between by the field-of-view setting (0..1).
  float minFOV = 55;
  float maxFOV = 75;
  /// Follow distances of ToggleView, metres.
  float thirdPersonDistance = kThirdPersonDistance;
  float firstPersonDistance = kFirstPersonDistance;

  // Found at set-up.
  /// The brain on the main camera (looked up again at first use when the camera came up later).
  engine::Ref<engine::CameraBrain> mainCamera;
  engine::Ref<engine::VirtualCamera> currentCamera;
  int currentCameraIndex = 0;
  /// Every camera-collision extension under this object.
  std::vector<engine::Ref<engine::CameraCollider>> colliders;

  /// The brain's default blend time, seconds (0 without a brain).
  float TimeChangeCamera();
  bool IsThirdPerson() const { return isThirdPerson_; }

  void SetUp() override;
  void OnFirstFrame() override;
  void FrameTick() override;

  /// Optionally cuts to the next camera; turns collision off for the blend time (real time); the current
  /// camera then follows and looks at `target`.
  void SetCameraFollow(engine::Transform* target, bool switchCam);
  /// The current camera off, the next one (wrapping) on.
  void SwitchCamera();
  void ToggleCollider(bool value);
  /// Every camera's lens field of view, degrees.
  void SetFOV(float value);
  /// `percent` 0..1 between minFOV and maxFOV.
  void UpdateFovSetting(float percent);
  /// Every camera's follow distance; announced on OnToggleView.
  void ToggleView(bool isThirdPerson);

  static inline engine::Event<bool> OnToggleView;

  static void Reflect(engine::TypeBuilder<VirtualCameraControllerS>& t) {
    t.Field("cameras", &VirtualCameraControllerS::cameras)
        .Field("minFOV", &VirtualCameraControllerS::minFOV)
        .Field("maxFOV", &VirtualCameraControllerS::maxFOV)
        .Field("thirdPersonDistance", &VirtualCameraControllerS::thirdPersonDistance)
        .Field("firstPersonDistance", &VirtualCameraControllerS::firstPersonDistance);
  }

 private:
  engine::CameraBrain* Brain();

  bool isThirdPerson_ = true;
  bool collidersOff_ = false;
  double collidersBackAt_ = 0;  // real time
};
