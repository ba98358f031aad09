#pragma once
// A runtime stepped at 1/64 s (one physics tick per frame) with helpers that build camera rigs.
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

namespace camera_test {

inline constexpr float kStep = 1.0f / 64.0f;

class CameraFixture : public ::testing::Test {
 protected:
  CameraFixture() : savedStep_(engine::Time::fixedDeltaTime()) {
    engine::Time::SetFixedDeltaTime(kStep);
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~CameraFixture() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::Time::SetFixedDeltaTime(savedStep_);
  }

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

  std::vector<std::string> errors;
  engine::Runtime rt;
  engine::Camera* camera = nullptr;

 private:
  float savedStep_;
  int sink_ = 0;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace camera_test
