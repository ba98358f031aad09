/*
 * Builds the whole rig in the fixture's constructor, so a test starts with everything wired and no
 * frame run. A test then moves the player or feeds drags to the pivot and calls Frames to step the
 * runtime. The pivot turns towards its target, the controller chooses the virtual camera, and the
 * brain blends the main camera to it. Error lines collect in a list that tests can check at the
 * end.
 */
#pragma once
// The play camera rig on a bare player: the pivot (CameraRotatorS), the controller with two virtual
// cameras that carry colliders, and the main camera with its brain, created in scene order (pivot
// before camera). Stepped at 1/64 s; timeToRefocus 1 s, blend 0.4 s on real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_collider.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/store/memory_settings_store.h"
#include "game/camera/camera_rotator_s.h"
#include "game/camera/virtual_camera_controller_s.h"

namespace camera_rig {

// 1/64 is exact in binary, so 64 steps add up to exactly one second. The 0.4 s blend is 25.6 steps
// long and is over by the 26th.
inline constexpr float kStep = 1.0f / 64.0f;

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });

    // Objects can be created here because the runtime is a member and is constructed before this
    // body runs.
    player = &engine::SceneObject::Create("Player")->transform();

    rotator = engine::SceneObject::Create("CameraRotator")->AddComponent<CameraRotatorS>();
    rotator->followRoot = player;
    rotator->followPoint = player;
    rotator->baseRotateStrength = 0.2f;
    // The sensitivity setting moves the strength within 0.2 plus or minus 0.1 degrees per pixel: 0
    // gives 0.1, 0.5 gives 0.2 and 1 gives 0.3.
    rotator->rotateStrengthRange = 0.1f;
    rotator->rotateSpeed = 12;
    rotator->timeToRefocus = 1;
    rotator->refocusSpeed = 2;

    // Inactive while it is filled in: the singleton sets itself up when it first becomes active.
    engine::SceneObject* rig = engine::SceneObject::Create("VirtualCameras");
    rig->SetActive(false);
    controller = rig->AddComponent<VirtualCameraControllerS>();
    for (const char* name : {"Cam A", "Cam B"}) {
      auto* cam = engine::SceneObject::Create(name, rig)->AddComponent<engine::VirtualCamera>();
      cam->body.cameraDistance = 6;
      cam->body.damping = {0.1f, 0.2f, 0.2f};
      cam->sceneObject().AddComponent<engine::CameraCollider>();
      controller->cameras.emplace_back(cam);
    }
    controller->minFOV = 50;
    controller->maxFOV = 80;
    controller->thirdPersonDistance = 6;
    rig->SetActive(true);

    engine::SceneObject* main = engine::SceneObject::Create("Main Camera");
    main->SetTag(engine::Camera::kMainCameraTag);
    camera = main->AddComponent<engine::Camera>();
    brain = main->AddComponent<engine::CameraBrain>();
    brain->defaultBlendTime = 0.4f;
    // Keeps the blend at 0.4 s of real time in slow motion; at a time scale of 0.25 it would
    // otherwise last 1.6 s.
    brain->ignoreTimeScale = true;
  }
  ~CameraRigTest() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kStep);
  }
  engine::VirtualCamera* Cam(int i) const { return controller->cameras[static_cast<std::size_t>(i)].Get(); }
  /// Degrees between the pivot and the refocus rotation behind the player.
  float AngleFromBehind() const {
    // The 18 is the pitch a refocus aims for. Right after a refocus the result is about 0, and a
    // drag that yaws the pivot by 90 degrees brings it close to 90.
    return engine::Quaternion::Angle(rotator->transform().rotation(),
                                     engine::Quaternion::Euler(18, player->eulerAngles().y, 0));
  }
  bool CollidersOn() const {
    return Cam(0)->GetComponent<engine::CameraCollider>()->enabled() &&
           Cam(1)->GetComponent<engine::CameraCollider>()->enabled();
  }
  // Not the opposite of CollidersOn: with one collider on and the other off both return false, so
  // a test notices a half-done switch.
  bool CollidersOff() const {
    return !Cam(0)->GetComponent<engine::CameraCollider>()->enabled() &&
           !Cam(1)->GetComponent<engine::CameraCollider>()->enabled();
  }

  std::vector<std::string> errors;
  engine::MemorySettingsStore store;
  // Declared after the error list and the store, so it is destroyed before them.
  engine::Runtime rt;
  engine::Transform* player = nullptr;
  CameraRotatorS* rotator = nullptr;
  VirtualCameraControllerS* controller = nullptr;
  engine::Camera* camera = nullptr;
  engine::CameraBrain* brain = nullptr;

 private:
  int sink_ = 0;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace camera_rig
