#pragma once
// A runtime with helpers to place scene objects, and error capture.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/store/log_capture.h"

namespace geometry_test {

class GeometryFixture : public ::testing::Test {
 protected:
  GeometryFixture() { engine::Log::SetStderr(false); }
  ~GeometryFixture() override { engine::Log::SetStderr(true); }

  engine::Transform* Place(const std::string& name, engine::Vector3 at, engine::Transform* parent = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent ? &parent->sceneObject() : nullptr);
    o->transform().SetPosition(at);
    return &o->transform();
  }

  // Before the runtime, so lines logged while the scene is torn down still have a home.
  testing_support::LogCapture log;
  engine::Runtime rt;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

inline void ExpectNear(engine::Vector2 a, engine::Vector2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace geometry_test
