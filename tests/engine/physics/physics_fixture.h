#pragma once
// A runtime with one physics tick per frame, at an exact binary step, and helpers to build bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

inline constexpr float kStep = 1.0f / 64.0f;

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    engine::Time::SetFixedDeltaTime(kStep);
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~PhysicsFixture() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kStep);
  }

  engine::BoxCollider* Box(const char* name, engine::Vector3 at, engine::Vector3 size, int layer = 0) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }

  /// A sphere of radius 0.5 with a rigidbody.
  engine::Rigidbody* Ball(const char* name, engine::Vector3 at, bool kinematic = false) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>();
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(kinematic);
    return rb;
  }

  // Before the runtime: handlers still write to it while the scene is torn down.
  std::vector<std::string> log;
  engine::Runtime rt;
  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace physics_test
