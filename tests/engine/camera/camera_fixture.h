#pragma once
// The physics fixture (one tick per frame at 1/64 s) with helpers that build camera rigs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_collider.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_fixture.h"

namespace camera_test {

using physics_test::ExpectNear;
using physics_test::kStep;

class CameraFixture : public physics_test::PhysicsFixture {
 protected:
  void Frames(int n, float step = kStep) {
    for (int i = 0; i < n; ++i) rt.Frame(step);
  }

  /// A virtual camera standing at `at` (it follows nothing), with this lens.
  engine::VirtualCamera* Shot(const char* name, engine::Vector3 at, float fov, int priority = 10) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition(at);
    auto* cam = o->AddComponent<engine::VirtualCamera>();
    cam->lens.fieldOfView = fov;
    cam->priority = priority;
    return cam;
  }

  /// The main camera with a brain; create it after what it follows.
  engine::CameraBrain* MainCamera(float blendTime) {
    engine::SceneObject* o = engine::SceneObject::Create("Main Camera");
    o->SetTag(engine::Camera::kMainCameraTag);
    camera = o->AddComponent<engine::Camera>();
    auto* brain = o->AddComponent<engine::CameraBrain>();
    brain->defaultBlendTime = blendTime;
    return brain;
  }

  engine::Camera* camera = nullptr;
};

}  // namespace camera_test
